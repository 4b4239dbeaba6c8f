// The statements of the six views compared with texts assembled here, independently of the
// builder, from the fragment lists the host's DBAs signed off (one list per view and
// dialect; bare words after '@' are the slots).
#include "query/QueryStatementBuilder.h"

#include <QtTest>
#include <vector>

using kestrane::query::QueryStatementBuilder;
using kestrane::query::QueryStatementRequest;
using kestrane::query::QueryView;

namespace {

// One view's statement as ordered fragments. A fragment of "@" plus a bare word is a slot that
// expectedStatement() fills: @PERIOD with the yyyyMM month, @START and @END with yyyyMMdd dates,
// @COND and @COND2 with the condition clauses.
struct ViewText {
    const char16_t* view;
    // A kind is matched exactly, so "sqlserver" and "DB2 " match no entry.
    const char16_t* kind; // empty: the same text for every database kind
    std::vector<const char16_t*> pieces;
};

// findText() takes the first entry that matches, so order matters only among entries of one view.
// Views with kind-specific entries (单据汇总, 明细, 提交单汇总) have texts only for SQLSERVER and DB2. The
// three views with an empty kind serve any kind, including unknown ones.
const ViewText kTexts[] = {
    {u"单据汇总",
     u"SQLSERVER",
     {
         u"select a.f_Hsdwh,e.f_Hsdwmc,a.f_Fptjdh,a.f_Bmbm,f_Gjlx =case when  a.f_Gjlx ='0' then "
         u"'入库' when a.f_Gjlx ='1' then '直配' when a.f_gjlx in ('2','5','7','4','6') then "
         u"'代配' when a.f_gjlx ='8' then '退补' else '调整' end,",
         u"f_Rzrq = left(a.f_Rzrq,4) +'-' + substring(a.f_Rzrq,5,2) + '-'+ "
         u"right(a.f_Rzrq,2),a.f_Djh,",
         u"f_Gdrq = left(a.f_Gdrq,4) + '-'+ substring(a.f_Gdrq,5,2) +'-' + right(a.f_Gdrq,2),",
         u"a.f_Gysbm,sum(a.f_Gjje) f_Gjje,sum(f_Ygsl) f_Ygsl,sum(f_Ygws) f_Ygws,sum(a.f_Ygje) "
         u"f_Ygje,a.f_Gdrbm,a.f_Gdrmc,b.f_Bmmc,d.f_Csmc ",
         u"from tb",
         u"@PERIOD",
         u"_YGys a,tbBmda b,tbSpda c,tbCsda d,tbHsdwda e ",
         u"where a.f_Bmbm = b.f_Bmbm ",
         u"and a.f_Spbm = c.f_Spbm ",
         u"and a.f_Gysbm = d.f_Csbm ",
         u"and a.f_Hsdwh = e.f_Hsdwh ",
         u"and f_Gdrq >= '",
         u"@START",
         u"' ",
         u"and f_Gdrq <= '",
         u"@END",
         u"' ",
         u"and f_Gjlx <> '9' ",
         u"@COND",
         u" group by "
         u"a.f_Hsdwh,e.f_Hsdwmc,a.f_Bmbm,a.f_Gjlx,a.f_Rzrq,a.f_Gdrq,a.f_Gysbm,a.f_Gdrbm,a.f_Gdrmc,"
         u"b.f_Bmmc,",
         u"d.f_Csmc,a.f_Djh,a.f_Fptjdh ",
         u"union all ",
         u"select a.f_Hsdwh,e.f_Hsdwmc,a.f_Fptjdh,a.f_Bmbm,f_Gjlx =case when  a.f_Gjlx ='0' then "
         u"'入库' when a.f_Gjlx ='1' then '直配' when a.f_gjlx in ('2','5','7','4','6') then "
         u"'代配' when a.f_gjlx ='8' then '退补' else '调整' end,",
         u"f_Rzrq = left(a.f_Rzrq,4) +'-' + substring(a.f_Rzrq,5,2) + '-'+ "
         u"right(a.f_Rzrq,2),a.f_Djh,",
         u"f_Gdrq = left(a.f_Gdrq,4) + '-'+ substring(a.f_Gdrq,5,2) +'-' + right(a.f_Gdrq,2),",
         u"a.f_Gysbm,sum(a.f_Gjje) f_Gjje,sum(f_Ygsl) f_Ygsl,sum(f_Ygws) f_Ygws,sum(a.f_Ygje) "
         u"f_Ygje,a.f_Gdrbm,a.f_Gdrmc,b.f_Bmmc,d.f_Csmc ",
         u"from tb",
         u"@PERIOD",
         u"_YGys a,tbBmda b,tbYyda c,tbCsda d , tbHsdwda e ",
         u"where a.f_Bmbm = b.f_Bmbm ",
         u"and a.f_Spbm = c.f_Yybm ",
         u"and a.f_Gysbm = d.f_Csbm ",
         u"and a.f_Hsdwh = e.f_Hsdwh ",
         u"and f_Gdrq >= '",
         u"@START",
         u"' ",
         u"and f_Gdrq <= '",
         u"@END",
         u"' ",
         u"and f_Gjlx = '9' ",
         u"@COND2",
         u" group by "
         u"a.f_Hsdwh,e.f_Hsdwmc,a.f_Bmbm,a.f_Gjlx,a.f_Rzrq,a.f_Gdrq,a.f_Gysbm,a.f_Gdrbm,a.f_Gdrmc,"
         u"b.f_Bmmc,",
         u"d.f_Csmc,a.f_Djh,a.f_Fptjdh",
     }},
    {u"单据汇总",
     u"DB2",
     {
         u"select a.f_Hsdwh,e.f_Hsdwmc,a.f_Fptjdh,a.f_Bmbm,case when  a.f_Gjlx ='0' then '入库' "
         u"when a.f_Gjlx ='1' then '直配' when a.f_gjlx in ('2','5','7','4','6') then '代配' when "
         u"a.f_gjlx ='8' then '退补' else '调整' end f_Gjlx,",
         u"cast(left(a.f_Rzrq,4)||'-'||substr(a.f_Rzrq,5,2)||'-'||right(a.f_Rzrq,2) as char(10)) "
         u"f_Rzrq,a.f_Djh,",
         u"cast(left(a.f_Gdrq,4)||'-'||substr(a.f_Gdrq,5,2)||'-'||right(a.f_Gdrq,2) as char(10)) "
         u"f_Gdrq,",
         u"a.f_Gysbm,sum(round(a.f_Gjje,2)) f_Gjje,sum(round(f_Ygsl,2)) "
         u"f_Ygsl,sum(round(f_Ygws,2)) f_Ygws,sum(round(a.f_Ygje,2)) "
         u"f_Ygje,a.f_Gdrbm,a.f_Gdrmc,b.f_Bmmc,d.f_Csmc ",
         u"from tb",
         u"@PERIOD",
         u"_YGys a,tbBmda b,tbSpda c,tbCsda d,tbHsdwda e ",
         u"where a.f_Bmbm = b.f_Bmbm ",
         u"and a.f_Spbm = c.f_Spbm ",
         u"and a.f_Gysbm = d.f_Csbm ",
         u"and a.f_Hsdwh = e.f_Hsdwh ",
         u"and f_Gdrq >= '",
         u"@START",
         u"' ",
         u"and f_Gdrq <= '",
         u"@END",
         u"' ",
         u"and f_Gjlx <> '9' ",
         u"@COND",
         u" group by "
         u"a.f_Hsdwh,e.f_Hsdwmc,a.f_Bmbm,a.f_Gjlx,a.f_Rzrq,a.f_Gdrq,a.f_Gysbm,a.f_Gdrbm,a.f_Gdrmc,"
         u"b.f_Bmmc,",
         u"d.f_Csmc,a.f_Djh,a.f_Fptjdh ",
         u"union all ",
         u"select a.f_Hsdwh,e.f_Hsdwmc,a.f_Fptjdh,a.f_Bmbm,case when  a.f_Gjlx ='0' then '入库' "
         u"when a.f_Gjlx ='1' then '直配' when a.f_gjlx in ('2','5','7','4','6') then '代配' when "
         u"a.f_gjlx ='8' then '退补' else '调整' end f_Gjlx,",
         u"cast(left(a.f_Rzrq,4)||'-'||substr(a.f_Rzrq,5,2)||'-'||right(a.f_Rzrq,2) as char(10)) "
         u"f_Rzrq,a.f_Djh,",
         u"cast(left(a.f_Gdrq,4)||'-'||substr(a.f_Gdrq,5,2)||'-'||right(a.f_Gdrq,2) as char(10)) "
         u"f_Gdrq,",
         u"a.f_Gysbm,sum(round(a.f_Gjje,2)) f_Gjje,sum(round(f_Ygsl,2)) "
         u"f_Ygsl,sum(round(f_Ygws,2)) f_Ygws,sum(round(a.f_Ygje,2)) "
         u"f_Ygje,a.f_Gdrbm,a.f_Gdrmc,b.f_Bmmc,d.f_Csmc ",
         u"from tb",
         u"@PERIOD",
         u"_YGys a,tbBmda b,tbYyda c,tbCsda d,tbhsdwda e ",
         u"where a.f_Bmbm = b.f_Bmbm and a.f_Spbm = c.f_Yybm and a.f_Gysbm = d.f_Csbm ",
         u"and a.f_Hsdwh = e.f_Hsdwh ",
         u"and f_Gdrq >= '",
         u"@START",
         u"' and f_Gdrq <= '",
         u"@END",
         u"' and f_Gjlx = '9' ",
         u"@COND2",
         u" group by "
         u"a.f_Hsdwh,e.f_Hsdwmc,a.f_Bmbm,a.f_Gjlx,a.f_Rzrq,a.f_Gdrq,a.f_Gysbm,a.f_Gdrbm,a.f_Gdrmc,"
         u"b.f_Bmmc,",
         u"d.f_Csmc,a.f_Djh,a.f_Fptjdh",
     }},
    {u"厂商汇总",
     u"",
     {
         u"select a.f_Gysbm,d.f_Csmc,sum(round(f_Gjje,2)) f_Gjje,sum(round(f_Ygsl,2)) "
         u"f_Ygsl,sum(round(f_Ygws,2)) f_Ygws,sum(round(f_Ygje,2)) f_Ygje ",
         u"from tb",
         u"@PERIOD",
         u"_Ygys a left join tbspda c on a.f_Spbm = c.f_Spbm,tbBmda b,tbCsda d ",
         u"where a.f_Bmbm = b.f_Bmbm and a.f_Gysbm = d.f_Csbm and ",
         u"f_Gdrq >= '",
         u"@START",
         u"' and f_Gdrq <= '",
         u"@END",
         u"' ",
         u"@COND",
         u" group by a.f_Gysbm,d.f_Csmc",
     }},
    {u"部门汇总",
     u"",
     {
         u"select a.f_Bmbm,b.f_Bmmc,sum(round(f_Gjje,2)) f_Gjje,sum(round(f_Ygsl,2)) "
         u"f_Ygsl,sum(round(f_Ygws,2)) f_Ygws,sum(round(f_Ygje,2)) f_Ygje ",
         u"from tb",
         u"@PERIOD",
         u"_Ygys a left join tbspda c on a.f_Spbm = c.f_Spbm,tbBmda b,tbCsda d ",
         u"where a.f_Bmbm = b.f_Bmbm and a.f_Gysbm = d.f_Csbm and ",
         u"f_Gdrq >= '",
         u"@START",
         u"' and f_Gdrq <= '",
         u"@END",
         u"' ",
         u"@COND",
         u" group by a.f_Bmbm,b.f_Bmmc",
     }},
    {u"商品汇总",
     u"",
     {
         u"select a.f_Spbm,c.f_Spmc,sum(round(f_Gjje,2)) f_Gjje,sum(round(f_Ygsl,2)) "
         u"f_Ygsl,sum(round(f_Ygws,2)) f_Ygws,sum(round(f_Ygje,2)) f_Ygje ",
         u"from tb",
         u"@PERIOD",
         u"_Ygys a,tbBmda b,tbSpda c,tbCsda d ",
         u"where  a.f_Bmbm = b.f_Bmbm and a.f_Spbm = c.f_Spbm and a.f_Gysbm = d.f_Csbm and ",
         u"f_Gdrq >= '",
         u"@START",
         u"' and f_Gdrq <= '",
         u"@END",
         u"' ",
         u"@COND",
         u" group by a.f_Spbm,c.f_Spmc ",
         u"union all ",
         u"select a.f_Spbm,c.f_yymc f_spmc,sum(round(f_Gjje,2)) f_Gjje,sum(round(f_Ygsl,2)) "
         u"f_Ygsl,sum(round(f_Ygws,2)) f_Ygws,sum(round(f_Ygje,2)) f_Ygje ",
         u"from tb",
         u"@PERIOD",
         u"_Ygys a,tbBmda b,tbyyda c,tbCsda d ",
         u"where a.f_Bmbm = b.f_Bmbm and a.f_Spbm = c.f_Yybm and a.f_Gysbm = d.f_Csbm and ",
         u"f_Gdrq >= '",
         u"@START",
         u"' and f_Gdrq <= '",
         u"@END",
         u"' ",
         u"@COND2",
         u" group by a.f_Spbm,c.f_Yymc",
     }},
    {u"明细",
     u"SQLSERVER",
     {
         u"select a.f_Hsdwh,e.f_Hsdwmc,a.f_Bmbm,f_Gjlx =case when  a.f_Gjlx ='0' then '入库' when "
         u"a.f_Gjlx ='1' then '直配' when a.f_gjlx in ('2','5','7','4','6') then '代配' when "
         u"a.f_gjlx ='8' then '退补' else '调整' end,",
         u"f_Rzrq = left(a.f_Rzrq,4) +'-' + substring(a.f_Rzrq,5,2) + '-'+ "
         u"right(a.f_Rzrq,2),a.f_Djh,a.f_Dnxh,",
         u"f_Gdrq = left(a.f_Gdrq,4) + '-'+ substring(a.f_Gdrq,5,2) +'-' + right(a.f_Gdrq,2),",
         u"a.f_Spbm,a.f_Gysbm,a.f_Gjje,a.f_Ygsl,a.f_Ygws,a.f_Ygje,a.f_Fptjdh,a.f_Gdrbm,a.f_Gdrmc,b."
         u"f_Bmmc,c.f_Spmc,d.f_Csmc,a.f_djbz ",
         u"from tb",
         u"@PERIOD",
         u"_Ygys a,tbBmda b,tbSpda c,tbCsda d,tbhsdwda e ",
         u"where a.f_Bmbm = b.f_Bmbm and a.f_Spbm = c.f_Spbm and a.f_Gysbm = d.f_Csbm ",
         u"and a.f_Hsdwh = e.f_Hsdwh ",
         u"and f_Gdrq >= '",
         u"@START",
         u"' and f_Gdrq <= '",
         u"@END",
         u"' and a.f_Gjlx <> '9' ",
         u"@COND",
         u" union all ",
         u"select a.f_Hsdwh,e.f_Hsdwmc,a.f_Bmbm,f_Gjlx =case when  a.f_Gjlx ='0' then '入库' when "
         u"a.f_Gjlx ='1' then '直配' when a.f_gjlx in ('2','5','7','4','6') then '代配' when "
         u"a.f_gjlx ='8' then '退补' else '调整' end,",
         u"f_Rzrq = left(a.f_Rzrq,4) +'-' + substring(a.f_Rzrq,5,2) + '-'+ "
         u"right(a.f_Rzrq,2),a.f_Djh,a.f_Dnxh,",
         u"f_Gdrq = left(a.f_Gdrq,4) + '-'+ substring(a.f_Gdrq,5,2) +'-' + right(a.f_Gdrq,2),",
         u"a.f_Spbm,a.f_Gysbm,a.f_Gjje,a.f_Ygsl,a.f_Ygws,a.f_Ygje,a.f_Fptjdh,a.f_Gdrbm,a.f_Gdrmc,b."
         u"f_Bmmc,c.f_Yymc f_Spmc,d.f_Csmc,a.f_djbz ",
         u"from tb",
         u"@PERIOD",
         u"_Ygys a,tbBmda b,tbYyda c,tbCsda d ,tbhsdwda e ",
         u"where a.f_Bmbm = b.f_Bmbm and a.f_Spbm = c.f_Yybm and a.f_Gysbm = d.f_Csbm ",
         u"and a.f_Hsdwh = e.f_Hsdwh ",
         u"and f_Gdrq >= '",
         u"@START",
         u"' and f_Gdrq <= '",
         u"@END",
         u"' and a.f_Gjlx = '9' ",
         u"@COND2",
     }},
    {u"明细",
     u"DB2",
     {
         u"select a.f_Hsdwh,e.f_Hsdwmc,a.f_Bmbm,case when  a.f_Gjlx ='0' then '入库' when a.f_Gjlx "
         u"='1' then '直配' when a.f_gjlx in ('2','5','7','4','6') then '代配' when a.f_gjlx ='8' "
         u"then '退补' else '调整' end f_Gjlx,",
         u"cast(left(a.f_Rzrq,4)||'-'||substr(a.f_Rzrq,5,2)||'-'||right(a.f_Rzrq,2) as char(10)) "
         u"f_Rzrq,a.f_Djh,a.f_Dnxh,",
         u"cast(left(a.f_Gdrq,4)||'-'||substr(a.f_Gdrq,5,2)||'-'||right(a.f_Gdrq,2) as char(10)) "
         u"f_Gdrq,",
         u"a.f_Spbm,a.f_Gysbm,round(a.f_Gjje,2) f_Gjje,round(a.f_Ygsl,2) f_Ygsl,round(a.f_Ygws,2) "
         u"f_Ygws,",
         u"round(a.f_Ygje,2) "
         u"f_Ygje,a.f_Fptjdh,a.f_Gdrbm,a.f_Gdrmc,b.f_Bmmc,c.f_Spmc,d.f_Csmc,a.f_djbz ",
         u"from tb",
         u"@PERIOD",
         u"_Ygys a,tbBmda b,tbSpda c,tbCsda d,tbHsdwda e  ",
         u"where a.f_Bmbm = b.f_Bmbm and a.f_Spbm = c.f_Spbm and a.f_Gysbm = d.f_Csbm ",
         u"and a.f_Hsdwh = e.f_Hsdwh ",
         u"and f_Gdrq >= '",
         u"@START",
         u"' and f_Gdrq <= '",
         u"@END",
         u"' and a.f_Gjlx <> '9' ",
         u"@COND",
         u" union all ",
         u"select a.f_Hsdwh,e.f_Hsdwmc,a.f_Bmbm,case when  a.f_Gjlx ='0' then '入库' when a.f_Gjlx "
         u"='1' then '直配' when a.f_gjlx in ('2','5','7','4','6') then '代配' when a.f_gjlx ='8' "
         u"then '退补' else '调整' end f_Gjlx,",
         u"cast(left(a.f_Rzrq,4)||'-'||substr(a.f_Rzrq,5,2)||'-'||right(a.f_Rzrq,2) as char(10)) "
         u"f_Rzrq,a.f_Djh,a.f_Dnxh,",
         u"cast(left(a.f_Gdrq,4)||'-'||substr(a.f_Gdrq,5,2)||'-'||right(a.f_Gdrq,2) as char(10)) "
         u"f_Gdrq,",
         u"a.f_Spbm,a.f_Gysbm,round(a.f_Gjje,2) f_Gjje,a.f_Ygsl,round(a.f_Ygws,2) "
         u"f_Ygws,round(a.f_Ygje,2) f_Ygje,",
         u"a.f_Fptjdh,a.f_Gdrbm,a.f_Gdrmc,b.f_Bmmc,c.f_Yymc f_Spmc,d.f_Csmc,a.f_djbz ",
         u"from tb",
         u"@PERIOD",
         u"_Ygys a,tbBmda b,tbYyda c,tbCsda d,tbHsdwda e ",
         u"where a.f_Bmbm = b.f_Bmbm and a.f_Spbm = c.f_Yybm and a.f_Gysbm = d.f_Csbm ",
         u"and a.f_Hsdwh = e.f_Hsdwh ",
         u"and f_Gdrq >= '",
         u"@START",
         u"' and f_Gdrq <= '",
         u"@END",
         u"' and a.f_Gjlx = '9' ",
         u"@COND2",
     }},
    {u"提交单汇总",
     u"SQLSERVER",
     {
         u"select f_Gdrq = left(a.f_Gdrq,4) + '-'+ substring(a.f_Gdrq,5,2) +'-' + "
         u"right(a.f_Gdrq,2),",
         u"a.f_Gysbm,sum(a.f_Gjje) f_Gjje,sum(a.f_Ygsl) f_Ygsl,sum(a.f_Ygws) f_Ygws,sum(a.f_Ygje) "
         u"f_Ygje,",
         u"a.f_Fptjdh,a.f_Gdrbm,a.f_Gdrmc,d.f_Csmc,",
         u"f_Bz =(select top 1 f_Bz from tb",
         u"@PERIOD",
         u"_Fptjdzb where f_Hsdwh = a.f_hsdwh  And f_Djh = a.f_Fptjdh),",
         u"f_Fpje =(select sum(f_Fpje) from tb",
         u"@PERIOD",
         u"_Fptjdcb where f_Djh = a.f_Fptjdh) ",
         u"from tb",
         u"@PERIOD",
         u"_Ygys a,tbBmda b, tbCsda d ",
         u"where a.f_Bmbm = b.f_Bmbm and a.f_Gysbm = d.f_Csbm and ",
         u"f_Gdrq >= '",
         u"@START",
         u"' and f_Gdrq <= '",
         u"@END",
         u"' ",
         u"@COND",
         u" group by a.f_Gdrq,a.f_Gysbm,a.f_Fptjdh,a.f_Gdrbm,a.f_Gdrmc,d.f_Csmc,a.f_hsdwh",
     }},
    {u"提交单汇总",
     u"DB2",
     {
         u"select cast(left(a.f_Gdrq,4)||'-'||substr(a.f_Gdrq,5,2)||'-'||right(a.f_Gdrq,2) as "
         u"char(10)) f_Gdrq,",
         u"a.f_Gysbm,sum(round(a.f_Gjje,2)) f_Gjje,sum(round(a.f_Ygsl,2)) "
         u"f_Ygsl,sum(round(a.f_Ygws,2)) f_Ygws,sum(round(a.f_Ygje,2)) f_Ygje,",
         u"a.f_Fptjdh,a.f_Gdrbm,a.f_Gdrmc,d.f_Csmc,",
         u"(select f_Bz from tb",
         u"@PERIOD",
         u"_Fptjdzb where f_Hsdwh = a.f_hsdwh and f_Djh = a.f_Fptjdh fetch first 1 rows only) "
         u"f_Bz,",
         u"(select sum(round(f_Fpje,2)) from tb",
         u"@PERIOD",
         u"_Fptjdcb where f_Djh = a.f_Fptjdh) f_Fpje ",
         u"from tb",
         u"@PERIOD",
         u"_Ygys a,tbBmda b, tbCsda d ",
         u"where a.f_Bmbm = b.f_Bmbm and a.f_Gysbm = d.f_Csbm and ",
         u"f_Gdrq >= '",
         u"@START",
         u"' and f_Gdrq <= '",
         u"@END",
         u"' ",
         u"@COND",
         u" group by a.f_Gdrq,a.f_Gysbm,a.f_Fptjdh,a.f_Gdrbm,a.f_Gdrmc,d.f_Csmc,a.f_hsdwh",
     }},
};

// Linear search over kTexts. For example ("明细", "DB2") skips the SQLSERVER entry and returns the
// next one, while ("明细", "ORACLE") returns nullptr.
const ViewText* findText(const QString& view, const QString& kind) {
    for (const ViewText& t : kTexts) {
        const QString tKind = QString::fromUtf16(t.kind);
        if (QString::fromUtf16(t.view) == view && (tKind.isEmpty() || tKind == kind))
            return &t;
    }
    return nullptr;
}

// The statement as the screen must send it, assembled step by step.
QString expectedStatement(const QString& view, const QString& kind, const QDate& start,
                          const QDate& end, const QString& condition, const QString& operatorCode) {
    const ViewText* text = findText(view, kind);
    // With no text the expectation is empty, and statements() rejects that, so a missing table
    // entry cannot pass.
    if (!text)
        return {};
    QString op = operatorCode;
    // Doubles each quote: x' or '1'='1 becomes x'' or ''1''=''1, which keeps the code inside its
    // literal.
    op.replace(u"'"_qs, u"''"_qs);
    QString where;
    // The user's condition goes in its own parentheses before " and ", so an OR inside it cannot
    // escape the permission clause.
    if (!condition.isEmpty())
        where = u"("_qs + condition + u") and "_qs;
    where += u" (not exists(select * from tbzyfghsdw where f_zybm ='"_qs + op + u"') "_qs;
    where += u"   or exists( select * from tbzyfghsdw where f_zybm ='"_qs + op +
             u"' and f_hsdwh = a.f_hsdwh)) "_qs;
    // The copy for the second half of the union renames the item-name column. The match is
    // case-sensitive: "c.f_Spmc = '大米'" becomes "c.f_yymc = '大米'", while "f_spmc" is left alone.
    QString where2 = where;
    while (where2.contains(u"f_Spmc"_qs))
        where2.replace(where2.indexOf(u"f_Spmc"_qs), 6, u"f_yymc"_qs);
    // where always holds the permission clause here, so cond is " and (" + where + ")".
    const QString cond = where.isEmpty() ? QString() : u" and ("_qs + where + u")"_qs;
    const QString cond2 = where2.trimmed().isEmpty() ? QString() : u" and ("_qs + where2 + u")"_qs;

    QString sql;
    // One copy of the statement per calendar month from start's month through end's month,
    // compared as yyyyMM integers. For example 2004-12-20 to 2005-01-05 gives 200412, then 200501,
    // and stops at 200502. A start after the end gives an empty string.
    int y = start.year(), m = start.month();
    while (y * 100 + m <= end.year() * 100 + end.month()) {
        // The month names the tables, as in tb200412_YGys.
        const QString period = QString::number(y * 100 + m);
        // Months are joined by " union all ", and each month begins with a space, so the whole
        // statement starts with " select ".
        if (!sql.isEmpty())
            sql += u" union all "_qs;
        sql += u' ';
        // Fragments are copied in order and only the slots are substituted. @START and @END carry
        // the whole range's dates in every month, not that month's bounds.
        for (const char16_t* p : text->pieces) {
            const QString piece = QString::fromUtf16(p);
            if (piece == u"@PERIOD"_qs)
                sql += period;
            else if (piece == u"@START"_qs)
                sql += start.toString(u"yyyyMMdd"_qs);
            else if (piece == u"@END"_qs)
                sql += end.toString(u"yyyyMMdd"_qs);
            else if (piece == u"@COND"_qs)
                sql += cond;
            else if (piece == u"@COND2"_qs)
                sql += cond2;
            else
                sql += piece;
        }
        // After December the year advances: 200412 is followed by 200501, not 200413.
        if (++m > 12) {
            m = 1;
            ++y;
        }
    }
    return sql;
}

// Fills a QueryStatementRequest field by field from the arguments.
QueryStatementRequest request(QueryView view, const QString& kind, QDate start, QDate end,
                              const QString& condition, const QString& op) {
    QueryStatementRequest r;
    r.view = view;
    r.dbKind = kind;
    r.start = start;
    r.end = end;
    r.condition = condition;
    r.operatorCode = op;
    return r;
}

} // namespace

class tst_QueryStatementBuilder : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void statements_data();
    void statements();
    void unknownKind_data();
    void unknownKind();
    void operatorCodeQuotes();
    void itemNameConditionOnlyInTypeNineLines();
    void orConditionStaysUnderThePermission();
    void unusableRange();
};

// Rows are the full cross product: every view, both kinds, three ranges and three conditions, each
// with the number of month tables expected.
void tst_QueryStatementBuilder::statements_data() {
    QTest::addColumn<int>("view");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QDate>("start");
    QTest::addColumn<QDate>("end");
    QTest::addColumn<QString>("condition");
    QTest::addColumn<int>("months");

    struct Range {
        const char* name;
        QDate start, end;
        int months;
    };
    // Month counts follow from the month loop: within March gives 1, Jan 15 to Mar 10 gives 3, and
    // Dec 20 to Jan 5 gives 2.
    const Range ranges[] = {
        {"one month", QDate(2005, 3, 3), QDate(2005, 3, 20), 1},
        {"three months", QDate(2005, 1, 15), QDate(2005, 3, 10), 3},
        {"over new year", QDate(2004, 12, 20), QDate(2005, 1, 5), 2},
    };
    // The second condition has an AND and uses c.f_Spmc, so it exercises the f_yymc renaming. The
    // third has a top-level OR, so it exercises the parentheses.
    const QString conditions[] = {
        QString(),
        u"( d.f_Csmc LIKE '%食品%' ) AND ( c.f_Spmc LIKE '%米%' OR a.f_Dnxh >= 2 )"_qs,
        u"( a.f_Bmbm = '0101' ) OR ( c.f_Spmc = '大米' )"_qs,
    };
    for (int v = 0; v < kestrane::query::kQueryViewCount; ++v) {
        for (const char* kind : {"SQLSERVER", "DB2"}) {
            for (const Range& r : ranges) {
                for (const QString& c : conditions) {
                    // The row label checks for " OR (". Only the third condition has it, so the
                    // second is labelled "condition" even though it contains an OR inside
                    // parentheses.
                    QTest::addRow("%s %s %s %s",
                                  qPrintable(QueryStatementBuilder::viewName(QueryView(v))), kind,
                                  r.name,
                                  c.isEmpty()            ? "no condition"
                                  : c.contains(u" OR (") ? "or condition"
                                                         : "condition")
                        << v << QString::fromLatin1(kind) << r.start << r.end << c << r.months;
                }
            }
        }
    }
}

void tst_QueryStatementBuilder::statements() {
    QFETCH(int, view);
    QFETCH(QString, kind);
    QFETCH(QDate, start);
    QFETCH(QDate, end);
    QFETCH(QString, condition);
    QFETCH(int, months);

    const QString viewName = QueryStatementBuilder::viewName(QueryView(view));
    // Every statement row uses the operator code "0001".
    const QString expected = expectedStatement(viewName, kind, start, end, condition, u"0001"_qs);
    QVERIFY(!expected.isEmpty());
    const QString actual = QueryStatementBuilder::build(
        request(QueryView(view), kind, start, end, condition, u"0001"_qs));
    // On a mismatch, prints 100 characters around the first differing index, starting 40
    // characters before it. When one text is a prefix of the other, the index is the shorter
    // length.
    if (actual != expected) {
        int i = 0;
        while (i < actual.size() && i < expected.size() && actual[i] == expected[i])
            ++i;
        qWarning("first difference at %d:\n actual:   %s\n expected: %s", i,
                 qPrintable(actual.mid(qMax(0, i - 40), 100)),
                 qPrintable(expected.mid(qMax(0, i - 40), 100)));
    }
    QCOMPARE(actual, expected);
    // Every month of the range appears, and no other.
    for (int m = 0; m < months; ++m) {
        // Months are counted from the first of start's month, so a start day late in a month
        // cannot skip into the next one.
        const QDate month = QDate(start.year(), start.month(), 1).addMonths(m);
        QVERIFY2(actual.contains(u"from tb"_qs + month.toString(u"yyyyMM"_qs) + u"_"_qs),
                 qPrintable(month.toString()));
    }
    // The month after end's month must not appear.
    QVERIFY(!actual.contains(
        u"from tb"_qs + QDate(end.year(), end.month(), 1).addMonths(1).toString(u"yyyyMM"_qs)));
    QVERIFY(actual.startsWith(u" select "_qs));
}

// Kind matching is exact, so lower case, a trailing space and an empty kind all count as unknown.
void tst_QueryStatementBuilder::unknownKind_data() {
    QTest::addColumn<QString>("kind");
    QTest::newRow("ORACLE") << u"ORACLE"_qs;
    QTest::newRow("lower case") << u"sqlserver"_qs;
    QTest::newRow("padded") << u"DB2 "_qs;
    QTest::newRow("empty") << QString();
}

void tst_QueryStatementBuilder::unknownKind() {
    QFETCH(QString, kind);
    const QDate start(2005, 1, 15), end(2005, 3, 10);
    for (int v = 0; v < kestrane::query::kQueryViewCount; ++v) {
        const QueryView view = QueryView(v);
        const QString sql =
            QueryStatementBuilder::build(request(view, kind, start, end, {}, u"0001"_qs));
        // These are the three views whose table entry has an empty kind. hasStatement() must be
        // true for them alone, and the other views must build an empty statement.
        const bool kindFree = view == QueryView::Suppliers || view == QueryView::Departments ||
                              view == QueryView::Items;
        QCOMPARE(QueryStatementBuilder::hasStatement(view, kind), kindFree);
        if (kindFree) {
            QCOMPARE(sql, expectedStatement(QueryStatementBuilder::viewName(view), kind, start, end,
                                            {}, u"0001"_qs));
        } else {
            QVERIFY2(sql.isEmpty(), qPrintable(sql));
        }
    }
}

void tst_QueryStatementBuilder::operatorCodeQuotes() {
    // An operator code is text from the host's sign-on; a quote in it must stay inside the
    // literal instead of closing it.
    const QString code = u"x' or '1'='1"_qs;
    // A range of March 1 to 2 is one month, so the permission clause appears once.
    const QString sql = QueryStatementBuilder::build(
        request(QueryView::Departments, u"DB2"_qs, QDate(2005, 3, 1), QDate(2005, 3, 2), {}, code));
    QCOMPARE(sql, expectedStatement(u"部门汇总"_qs, u"DB2"_qs, QDate(2005, 3, 1), QDate(2005, 3, 2),
                                    {}, code));
    // The escaped code must appear twice: once in the not-exists test and once in the exists test
    // of the permission clause.
    QCOMPARE(sql.count(u"f_zybm ='x'' or ''1''=''1'"_qs), 2);
    // An even number of quotes means no literal is left open.
    QCOMPARE(sql.count(u'\'') % 2, 0);

    // The operator-name lookup doubles quotes the same way.
    QCOMPARE(QueryStatementBuilder::operatorNameStatement(u"A'B"_qs),
             u"select f_zymc from tbzyda where f_zybm='A''B'"_qs);
    QCOMPARE(QueryStatementBuilder::operatorNameStatement(u"0001"_qs),
             u"select f_zymc from tbzyda where f_zybm='0001'"_qs);
    // This is the statement the start-up test's scripted host recognises by "tbReport".
    QCOMPARE(QueryStatementBuilder::templateListStatement(),
             u"select * from tbReport where f_sortname='已勾验收单'"_qs);
}

void tst_QueryStatementBuilder::itemNameConditionOnlyInTypeNineLines() {
    const QString condition = u"( c.f_Spmc = '大米' )"_qs;
    // All three views have a second select for type-9 lines.
    for (QueryView view : {QueryView::Documents, QueryView::Items, QueryView::Details}) {
        // March 1 to 31 is one month, so the first "union all" is the split between the view's two
        // selects.
        const QString sql = QueryStatementBuilder::build(request(
            view, u"SQLSERVER"_qs, QDate(2005, 3, 1), QDate(2005, 3, 31), condition, u"0001"_qs));
        const qsizetype secondLine = sql.indexOf(u"union all"_qs);
        QVERIFY(secondLine > 0);
        QVERIFY(sql.left(secondLine).contains(u"( c.f_Spmc = '大米' )"_qs));
        QVERIFY(!sql.left(secondLine).contains(u"f_yymc = '大米'"_qs));
        QVERIFY(sql.mid(secondLine).contains(u"( c.f_yymc = '大米' )"_qs));
        QVERIFY(!sql.mid(secondLine).contains(u"f_Spmc = '大米'"_qs));
    }
    // Only the exact-case "f_Spmc" is renamed, including two occurrences that touch.
    QCOMPARE(QueryStatementBuilder::purchaseType9Where(u"f_Spmcf_Spmc f_spmc"_qs),
             u"f_yymcf_yymc f_spmc"_qs);
    // With no user condition WHERE is the permission clause alone, without a leading " and ".
    QVERIFY(QueryStatementBuilder::whereText({}, u"7"_qs).startsWith(u" (not exists"_qs));
}

// The condition clause must be ( condition ) + " and " + permission clause.
void tst_QueryStatementBuilder::orConditionStaysUnderThePermission() {
    // Without its own parentheses the user's OR would bind more weakly than the "and" before
    // the permission clause, and the first condition would reach every accounting unit.
    const QString where = QueryStatementBuilder::whereText(
        u"( a.f_Bmbm = '0101' ) OR ( a.f_Bmbm = '0102' )"_qs, u"0002"_qs);
    QCOMPARE(where, u"(( a.f_Bmbm = '0101' ) OR ( a.f_Bmbm = '0102' )) and "_qs +
                        QueryStatementBuilder::permissionClause(u"0002"_qs));
    for (const char* kind : {"SQLSERVER", "DB2"}) {
        const QString sql = QueryStatementBuilder::build(request(
            QueryView::Details, QString::fromLatin1(kind), QDate(2005, 3, 1), QDate(2005, 3, 31),
            u"( a.f_Bmbm = '0101' ) OR ( a.f_Bmbm = '0102' )"_qs, u"0002"_qs));
        // The double space after "and" comes from " and " followed by the clause's leading " (not
        // exists". There are two matches because both selects of Details carry the clause within
        // one month.
        QCOMPARE(sql.count(u" and ((( a.f_Bmbm = '0101' ) OR ( a.f_Bmbm = '0102' )) and  (not "
                           u"exists(select * from tbzyfghsdw where f_zybm ='0002') "_qs),
                 2);
    }
}

void tst_QueryStatementBuilder::unusableRange() {
    // A start after the end gives no month, so the statement is empty.
    QVERIFY(QueryStatementBuilder::build(request(QueryView::Suppliers, u"DB2"_qs, QDate(2005, 4, 1),
                                                 QDate(2005, 3, 1), {}, u"1"_qs))
                .isEmpty());
    // A null start date also gives an empty statement.
    QVERIFY(QueryStatementBuilder::build(
                request(QueryView::Suppliers, u"DB2"_qs, QDate(), QDate(2005, 3, 1), {}, u"1"_qs))
                .isEmpty());
}

// The builder only works on text, so no application object is created.
QTEST_APPLESS_MAIN(tst_QueryStatementBuilder)
#include "tst_QueryStatementBuilder.moc"

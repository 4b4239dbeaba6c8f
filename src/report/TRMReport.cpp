#include "report/TRMReport.h"

#include "common/Error.h"
#include "report/model/TRMEMFPages.h"
#include "report/prepare/TRMDefaultMeasure.h"
#include "report/prepare/TRMPreparer.h"
#include "report/streams/TRMPreparedReport.h"
#include "report/streams/TRMTemplateStream.h"
#include "ui/modal/MessageBox.h"

#include <QFile>
#include <QSaveFile>

namespace kestrane::report {

TRMReport::TRMReport(QObject* parent) : TRMReportDesign(parent) {}

TRMReport::~TRMReport() = default;

// --- templates ---------------------------------------------------------------------------

QString TRMReport::textMissingClasses(const QStringList& classes) {
    return QStringLiteral("Opened report contains the following non-plugged components:\n") +
           classes.join(u'\n') +
           QStringLiteral("\nUse appropriate component from RM component palette");
}

void TRMReport::resetToOneEmptyPage() {
    ClearDesign();
    addPage();
}

bool TRMReport::ReadTemplate(const QByteArray& bytes) {
    m_lastLoadError.clear();
    const TRMTemplateStream::Result result = TRMTemplateStream::read(*this, bytes);
    m_lastLoadError = result.error;
    switch (result.status) {
    case TRMTemplateStream::Empty:
        return false;
    case TRMTemplateStream::TooNew:
        ui::MessageBox(nullptr, textUnsupportedFormat(), ui::kCaptionError,
                       ui::MbOk | ui::MbIconError);
        return false;
    case TRMTemplateStream::NoSignature:
        m_lastLoadError = QStringLiteral("Not VidavuDidoroz Report File!");
        resetToOneEmptyPage();
        ui::MessageBox(nullptr, textNotReportFile(), ui::kCaptionError, ui::MbOk | ui::MbIconError);
        return false;
    case TRMTemplateStream::ReadError:
        resetToOneEmptyPage();
        ui::MessageBox(nullptr, textUnsupportedFormat(), ui::kCaptionError,
                       ui::MbOk | ui::MbIconError);
        return false;
    case TRMTemplateStream::Loaded:
        break;
    }
    if (!result.missingClasses.isEmpty())
        ui::MessageBox(nullptr, textMissingClasses(result.missingClasses), ui::kCaptionError,
                       ui::MbOk | ui::MbIconError);
    Dictionary.clearCache();
    loadReportSettings();
    return true;
}

QByteArray TRMReport::WriteTemplate() const {
    return TRMTemplateStream::write(*this);
}

bool TRMReport::LoadTemplateText(const QString& text) {
    return ReadTemplate(TRMTemplateStream::decodeText(text));
}

QString TRMReport::TemplateText() const {
    return TRMTemplateStream::encodeText(WriteTemplate());
}

// --- preparation and preview -------------------------------------------------------------

TRMPrepareHooks TRMReport::prepareHooks() {
    TRMPrepareHooks hooks;
    if (ShowProgress && !OnProgress && ProgressWindow)
        ProgressWindow(*this, hooks);
    hooks.measureHeight = MeasureView ? MeasureView : TRMDefaultMeasure::height;
    return hooks;
}

bool TRMReport::PreparePages() {
    const TRMPrepareResult result = TRMPreparer::prepare(*this, prepareHooks());
    if (result.status == TRMPrepareResult::Failed)
        ui::MessageBox(nullptr, result.message, ui::kCaptionError, ui::MbOk | ui::MbIconError);
    return result.status == TRMPrepareResult::Prepared;
}

void TRMReport::OpenPreview() {
    if (PreviewOpener)
        PreviewOpener(*this);
}

void TRMReport::PreviewReport() {
    try {
        if (PreparePages())
            OpenPreview();
    } catch (const Error& e) {
        ui::MessageBox(nullptr, textUnexpectedError() + e.message(), ui::kCaptionError,
                       ui::MbOk | ui::MbIconError);
    } catch (const std::exception& e) {
        ui::MessageBox(nullptr, textUnexpectedError() + QString::fromUtf8(e.what()),
                       ui::kCaptionError, ui::MbOk | ui::MbIconError);
    }
}

// --- prepared reports ----------------------------------------------------------------------

QByteArray TRMReport::SavePreparedReport() const {
    return TRMPreparedReport::writeFile(*EMFPages(), PrinterName, PrintToForm);
}

bool TRMReport::LoadPreparedReport(const QByteArray& bytes) {
    const TRMPreparedReport::Result result = TRMPreparedReport::readFile(bytes, *EMFPages());
    m_lastLoadError = result.error;
    switch (result.status) {
    case TRMPreparedReport::Loaded:
        PrinterName = result.printerName;
        PrintToForm = result.printToForm;
        return true;
    case TRMPreparedReport::NoSignature:
        ui::MessageBox(nullptr, textNotPreparedFile(), ui::kCaptionError,
                       ui::MbOk | ui::MbIconError);
        return false;
    case TRMPreparedReport::TooNew:
    case TRMPreparedReport::ReadError:
        ui::MessageBox(nullptr, textUnsupportedFormat(), ui::kCaptionError,
                       ui::MbOk | ui::MbIconError);
        return false;
    }
    return false;
}

bool TRMReport::SavePreparedReportToFile(const QString& path) const {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    const QByteArray bytes = SavePreparedReport();
    if (file.write(bytes) != bytes.size())
        return false;
    return file.commit();
}

bool TRMReport::LoadPreparedReportFromFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        m_lastLoadError = file.errorString();
        return false;
    }
    return LoadPreparedReport(file.readAll());
}

} // namespace kestrane::report

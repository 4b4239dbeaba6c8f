#pragma once
// Page-per-page order of a horizontally split report: the design pages 2, 3, ... hold the
// columns to the right of design page 1, so the k-th page made from each of them follows the
// k-th page of design page 1 (pages 1a 1b 1c, 2a 2b 2c, ... become 1a 2a 3a, 1b 2b 3b, ...).
namespace kestrane::report {

class TRMEMFPages;

class TRMPagePerPageOrder {
public:
    static void apply(TRMEMFPages& pages);
};

} // namespace kestrane::report

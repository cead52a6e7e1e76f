#include "core/PBaseCtr.h"

namespace PModule {

PBaseCtr::~PBaseCtr() {
    if (!finalizeSuppressed_) PBaseCtr::Dispose(false);
}

void PBaseCtr::Dispose() {
    Dispose(true);
    finalizeSuppressed_ = true;
}

void PBaseCtr::Dispose(bool disposing) {
    if (disposed) return;
    disposed = true;
}

}  // namespace PModule

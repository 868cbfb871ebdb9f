#include "core/EncodingDetector.h"

#include <uchardet.h>

#include <memory>

namespace tavo {

QByteArray EncodingDetector::detect(QByteArrayView bytes) {
    // Enough to be sure of any real text; more only costs time on large files.
    constexpr qsizetype Enough = qsizetype(4) << 20;
    const std::unique_ptr<std::remove_pointer_t<uchardet_t>, decltype(&uchardet_delete)> detector(
        uchardet_new(), &uchardet_delete);
    if (!detector) return {};
    if (uchardet_handle_data(detector.get(), bytes.data(), size_t(qMin(bytes.size(), Enough))) != 0)
        return {};
    uchardet_data_end(detector.get());
    const char* name = uchardet_get_charset(detector.get());
    return name ? QByteArray(name) : QByteArray();
}

} // namespace tavo

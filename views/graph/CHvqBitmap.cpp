/*
 * Turns a grab of a window or a ready image into an uncompressed DIB block and, with a file header
 * in front, a bitmap file. CaptureRect or SetImage fills the image and its size; MakeDIB asks
 * DibBits for the depth and lays out header, colour table and rows, and SaveFile writes that
 * block. The size is kept beside the image and must change with it, because MakeDIB walks the rows
 * by the stored size.
 */
#include "views/graph/CHvqBitmap.h"

#include <QPainter>
#include <QPixmap>
#include <QWidget>
#include <cstring>

#include "platform/CReplacingOutputFile.h"

namespace {
// Stores the low byte first, one byte at a time, so neither the host's byte order nor the
// alignment of p matters: 0x1234 becomes 34 12.
void Put16(char* p, uint16_t v) {
    p[0] = static_cast<char>(v & 0xFF);
    p[1] = static_cast<char>(v >> 8);
}
void Put32(char* p, uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}
}  // namespace

bool CHvqBitmap::CaptureRect(QWidget* top, const QRect& screenRect) {
    m_image = QImage();
    m_nWidth = screenRect.width();
    m_nHeight = screenRect.height();
    if (!top || m_nWidth <= 0 || m_nHeight <= 0) {
        m_nWidth = m_nHeight = 0;
        return false;
    }
    QImage image(m_nWidth, m_nHeight, QImage::Format_RGB32);
    if (image.isNull()) {
        m_nWidth = m_nHeight = 0;
        return false;
    }
    image.fill(Qt::black);
    // The window draws itself (also without a real screen); the part of the
    // rectangle outside it stays black, as the screen around a window would
    // not belong to the picture.
    const QRect inTop = QRect(top->mapFromGlobal(screenRect.topLeft()), screenRect.size());
    // Clipped in window coordinates. For a rectangle that starts 20 pixels left of the window,
    // inTop begins at x = -20 and visible at 0, so the grab is drawn at x = 20 of the image.
    const QRect visible = inTop & top->rect();
    if (!visible.isEmpty()) {
        const QPixmap grabbed = top->grab(visible);
        QPainter p(&image);
        p.drawPixmap(visible.topLeft() - inTop.topLeft(), grabbed);
    }
    m_image = std::move(image);
    return true;
}

void CHvqBitmap::SetImage(const QImage& image) {
    m_image = image;
    m_nWidth = image.width();
    m_nHeight = image.height();
}

// Without an image the answer is 24. A depth between two steps goes up to the next, so 16-bit and
// 32-bit images both give 24.
int CHvqBitmap::DibBits() const {
    const int depth = m_image.isNull() ? 24 : m_image.depth();
    if (depth <= 1) return 1;
    if (depth <= 4) return 4;
    if (depth <= 8) return 8;
    return 24;
}

QByteArray CHvqBitmap::MakeDIB(int* headerSize) const {
    if (m_image.isNull() || m_nWidth <= 0 || m_nHeight <= 0) {
        if (headerSize) *headerSize = 0;
        return QByteArray();
    }
    const int bits = DibBits();
    const int colours = bits == 24 ? 0 : (1 << bits);
    const int header = 40 + 4 * colours;
    if (headerSize) *headerSize = header;
    // Rounds each row up to whole 32-bit words: 5 pixels at 24 bits are 120 bits, (120 + 31) / 32
    // = 4 words, so 16 bytes. The 64-bit operand keeps the product from overflowing int.
    const int64_t stride = (int64_t{m_nWidth} * bits + 31) / 32 * 4;
    const int64_t imageBytes = stride * m_nHeight;
    QByteArray block(static_cast<qsizetype>(header + imageBytes), '\0');
    char* p = block.data();
    Put32(p + 0, 40);
    Put32(p + 4, static_cast<uint32_t>(m_nWidth));
    Put32(p + 8, static_cast<uint32_t>(m_nHeight));
    Put16(p + 12, 1);
    Put16(p + 14, static_cast<uint16_t>(bits));
    Put32(p + 16, 0);  // BI_RGB
    Put32(p + 20, static_cast<uint32_t>(imageBytes));

    char* rows = p + header;
    if (bits == 24) {
        const QImage rgb = m_image.convertToFormat(QImage::Format_RGB32);
        for (int y = 0; y < m_nHeight; ++y) {
            const QRgb* src = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
            // The positive height in the header means bottom-up rows, so image row 0 goes to the
            // last row of the block.
            char* dst = rows + stride * (m_nHeight - 1 - y);
            for (int x = 0; x < m_nWidth; ++x) {
                dst[3 * x + 0] = static_cast<char>(qBlue(src[x]));
                dst[3 * x + 1] = static_cast<char>(qGreen(src[x]));
                dst[3 * x + 2] = static_cast<char>(qRed(src[x]));
            }
        }
        return block;
    }
    // Indexed pictures keep their palette as the colour table.
    const QImage indexed = bits == 1 ? m_image.convertToFormat(QImage::Format_Mono)
                                     : m_image.convertToFormat(QImage::Format_Indexed8);
    const QList<QRgb> table = indexed.colorTable();
    // Entries beyond the image's own palette, and the fourth byte of each entry, stay zero from
    // the block's initial fill.
    for (int i = 0; i < colours && i < table.size(); ++i) {
        char* e = p + 40 + 4 * i;
        e[0] = static_cast<char>(qBlue(table[i]));
        e[1] = static_cast<char>(qGreen(table[i]));
        e[2] = static_cast<char>(qRed(table[i]));
    }
    for (int y = 0; y < m_nHeight; ++y) {
        const uchar* src = indexed.constScanLine(y);
        char* dst = rows + stride * (m_nHeight - 1 - y);
        if (bits == 1) {
            // Format_Mono holds the leftmost pixel in the top bit, as a 1-bit DIB does, so whole
            // bytes can be copied.
            std::memcpy(dst, src, static_cast<size_t>((m_nWidth + 7) / 8));
        } else if (bits == 8) {
            std::memcpy(dst, src, static_cast<size_t>(m_nWidth));
        } else {  // 4 bits: two pixels a byte, the first in the high half
            for (int x = 0; x < m_nWidth; ++x) {
                const uchar v = static_cast<uchar>(src[x] & 0x0F);
                dst[x / 2] = static_cast<char>(dst[x / 2] | (x % 2 ? v : v << 4));
            }
        }
    }
    return block;
}

bool CHvqBitmap::SaveFile(const std::string& path) const {
    int header = 0;
    const QByteArray dib = MakeDIB(&header);
    if (dib.isEmpty()) return false;
    char fileHeader[14] = {};
    Put16(fileHeader + 0, 19778);  // "BM"
    Put32(fileHeader + 2, static_cast<uint32_t>(dib.size() + 14));
    // Offset of the pixel rows from the start of the file: 14 + 40 = 54 at 24 bits, 14 + 40 + 1024
    // = 1078 at 8 bits.
    Put32(fileHeader + 10, static_cast<uint32_t>(14 + header));
    // A replaced file keeps no bytes of an older, larger picture, and a write
    // that fails midway leaves the old file as it was.
    CReplacingOutputFile file;
    if (!file.Open(path)) return false;
    if (!file.Write(fileHeader, sizeof fileHeader) || !file.Write(dib.constData(), dib.size()))
        return false;
    return file.Commit();
}

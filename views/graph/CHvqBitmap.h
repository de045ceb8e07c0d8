#pragma once
// A captured picture of part of the program's windows and its forms outside
// the program: the device-independent bitmap block (header, colour table,
// bottom-up rows, as the clipboard and ".bmp" files hold it) and the ".bmp"
// file. Used by the graph view's copy and bitmap commands and by the
// overview's.
//
// Owns its captured image (and nothing else). User-interface thread only: the
// capture renders widgets.
#include <QByteArray>
#include <QImage>
#include <QRect>
#include <string>

class QWidget;

class CHvqBitmap {
public:
    CHvqBitmap() = default;

    // Copies the part of the top-level window `top` that the screen
    // rectangle covers (what lies outside the window stays black). An earlier
    // capture is dropped first. false when nothing could be captured.
    bool CaptureRect(QWidget* top, const QRect& screenRect);
    // Takes a picture made elsewhere (the view's own back buffer).
    void SetImage(const QImage& image);

    int Width() const { return m_nWidth; }
    int Height() const { return m_nHeight; }
    const QImage& Image() const { return m_image; }

    // Bits per pixel of the block: the picture's depth rounded up to 1, 4, 8
    // or 24 (24 for anything deeper than 8).
    int DibBits() const;
    // The DIB block: BITMAPINFOHEADER (40 bytes), the colour table
    // (4 x 2^bits bytes, none for 24 bits) and the rows, bottom-up, each
    // padded to 4 bytes. *headerSize (when given): header plus colour table.
    // Empty without a capture.
    QByteArray MakeDIB(int* headerSize = nullptr) const;
    // The ".bmp" file: the 14-byte file header and the DIB block. The file is
    // replaced only once it is complete. false when it could not be written.
    bool SaveFile(const std::string& path) const;
    // The DIB block without a file header, as the clipboard keeps it.
    QByteArray Serialize() const { return MakeDIB(); }

private:
    QImage m_image;
    int m_nWidth = 0;
    int m_nHeight = 0;
};

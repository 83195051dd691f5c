#pragma once

#include <QString>
#include <functional>

class DurableFile;

// Copies a file piece by piece, letting the caller keep a window alive (and
// cancel) between pieces.  The destination is written through a
// DurableFile: its name only ever holds a complete copy.
namespace ChunkedCopy
{

constexpr int WindowPiece = 4048; // the backup window's piece size

struct Options {
    int pieceSize = WindowPiece;
    // Called before every piece with the bytes copied so far and the
    // source's length; returning false cancels the copy.
    std::function<bool(qint64 copied, qint64 total)> beforePiece;
};

struct Result {
    bool ok = false;
    bool cancelled = false;
    QString error; // the system's description when !ok and not cancelled
    qint64 bytes = 0;
};

// Copies into the open temporary file of destination, leaving it open and
// not committed.  The source's length is taken once, at the start.
Result copyInto(const QString &source, DurableFile &destination, const Options &options);

// The whole copy: source to a temporary file beside destination, then put
// in place.  Nothing is left under the temporary name after a failure.
Result copy(const QString &source, const QString &destination, const Options &options);

} // namespace ChunkedCopy

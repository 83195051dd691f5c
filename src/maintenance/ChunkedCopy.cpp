/*
 * Copies a file into a DurableFile in fixed-size pieces. copyInto takes the source length once and
 * loops reading and writing one piece at a time, asking beforePiece before each. copy opens the
 * DurableFile, runs copyInto and commits only after a complete copy.
 */
#include "maintenance/ChunkedCopy.h"

#include "store/DurableFile.h"

#include <QFile>
#include <QVarLengthArray>

namespace ChunkedCopy
{

Result copyInto(const QString &source, DurableFile &destination, const Options &options)
{
    Result r;
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly)) {
        r.error = in.errorString();
        return r;
    }
    const qint64 length = in.size();
    // A piece size of zero or less becomes 1, so every pass still advances.
    const int piece = qMax(1, options.pieceSize);
    // Pieces up to WindowPiece bytes stay on the stack; QVarLengthArray puts larger ones on the
    // heap.
    QVarLengthArray<char, ChunkedCopy::WindowPiece> buffer(piece);
    while (r.bytes < length) {
        if (options.beforePiece && !options.beforePiece(r.bytes, length)) {
            r.cancelled = true;
            return r;
        }
        const qint64 want = qMin<qint64>(piece, length - r.bytes);
        const qint64 got = in.read(buffer.data(), want);
        // A short count means the file shrank after its length was taken; a negative count is a
        // read error.
        if (got != want) {
            r.error = got < 0 ? in.errorString() : QStringLiteral("the file became shorter while it was copied");
            return r;
        }
        if (destination.write(buffer.constData(), got) != got) {
            r.error = destination.errorString();
            return r;
        }
        r.bytes += got;
    }
    r.ok = true;
    return r;
}

Result copy(const QString &source, const QString &destination, const Options &options)
{
    DurableFile out(destination);
    Result r;
    if (!out.open(&r.error))
        return r;
    r = copyInto(source, out, options);
    // Commit runs only after a complete copy; on failure or cancel the DurableFile is left
    // uncommitted.
    if (r.ok && !out.commit(&r.error))
        r.ok = false;
    return r;
}

} // namespace ChunkedCopy

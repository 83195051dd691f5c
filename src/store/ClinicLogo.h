#pragma once

#include <QImage>
#include <QString>

// The clinic's logo: one picture file in the data folder, printed on the
// reports and shown in the settings.  The file keeps its historical name
// "PalloraLogo.jpg" but holds a Windows bitmap; readers go by the content,
// so a logo stored in any format Qt reads under that name still shows.
namespace ClinicLogo
{

inline const QString FileName = QStringLiteral("PalloraLogo.jpg");

// The longest side a stored logo keeps; larger pictures are scaled down.
constexpr int MaxSide = 2000;

// The stored logo; a null image when there is none or it is unreadable.
QImage read(const QString &dataFolder);

// A picture file chosen as the logo, read by its content (not its name) and
// scaled down to MaxSide.  Null with a message for the user when the file is
// no picture, cannot be read, or is too large to read (error may be null).
QImage load(const QString &pictureFile, QString *error);

// The bytes stored for a picture: a bitmap on white (transparent parts
// print white); empty when it cannot be made.
QByteArray encode(const QImage &picture);

// Stores a picture as the logo (see encode), replacing the earlier logo as a
// whole.
bool save(const QString &dataFolder, const QImage &picture, QString *error);

} // namespace ClinicLogo

/*
 * Shows the settings panel. Its five command buttons only emit request signals, and it also holds
 * a logo preview and a checkbox saying whether reports show the logo. The checkbox is read from
 * the panel's own record set on the theme file each time the panel is shown. Each toggle writes
 * the flag at once, and a failed write puts the stored value back. chooseLogo takes a file from a
 * replaceable chooser, loads it, stores it in the current data folder, previews the stored copy
 * and emits logoSaved.
 */
#include "app/SettingsMenu.h"

#include "app/Prompts.h"
#include "output/ClinicDetails.h"
#include "store/ClinicLogo.h"
#include "store/DataFolder.h"
#include "store/Fonts.h"
#include "store/RecordSet.h"
#include "store/Schema.h"
#include "store/Twips.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QImageReader>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>

namespace
{
// Checkbox captions for the ticked and unticked states.
const QString Shown = QStringLiteral("آرم را نمايش دهد");
const QString NotShown = QStringLiteral("آرم را نمايش ندهد");
const QString LogoTitle = QStringLiteral("انتخاب آرم کلينيک");
} // namespace

// An empty chooser is replaced by askForPicture, so m_choosePicture can always be called; the
// settings record set is parented to this panel.
SettingsMenu::SettingsMenu(QWidget *parent, PictureChooser choosePicture)
    : QFrame(parent)
    , m_choosePicture(choosePicture ? std::move(choosePicture) : PictureChooser(&SettingsMenu::askForPicture))
    , m_settings(new RecordSet(Schema::ThemeFile, Schema::Theme, this))
{
    setObjectName(QStringLiteral("Frame8"));
    setProperty("skinPanel", true);
    setFrameShape(QFrame::StyledPanel);
    setAutoFillBackground(true);
    setGeometry(Twips::rect(3240, 3960, 5385, 3300));
    hide();

    // Commands down the right-hand side, the logo on the left.
    const struct {
        const char *name;
        QString caption;
        void (SettingsMenu::*signal)();
    } commands[] = {
        { "Command68", QStringLiteral("تغيير تم برنامه"), &SettingsMenu::themeChooserRequested },
        { "Command67", QStringLiteral("مشخصات کلينيک"), &SettingsMenu::clinicFormRequested },
        { "Cmndedit", QStringLiteral(" ويرايش سوالات"), &SettingsMenu::itemEditorRequested },
        { "Command65", LogoTitle, &SettingsMenu::logoRequested },
        { "Command69", QStringLiteral("خروج"), &SettingsMenu::leaveRequested },
    };
    // The buttons are 510 twips tall, placed every 615 twips from 120 down; the fifth ends at
    // 3090, inside the panel's 3300.
    int top = 120;
    for (const auto &c : commands) {
        auto *b = new QPushButton(c.caption, this);
        b->setObjectName(QLatin1String(c.name));
        b->setFont(Fonts::nazanin(12, true));
        b->setAutoDefault(false);
        b->setGeometry(Twips::rect(3030, top, 2220, 510));
        connect(b, &QPushButton::clicked, this, c.signal);
        top += 615;
    }

    m_preview = new QLabel(this);
    m_preview->setObjectName(QStringLiteral("Picture2"));
    m_preview->setGeometry(Twips::rect(120, 105, 2745, 2265));
    m_preview->setFrameShape(QFrame::Box);
    m_preview->setAlignment(Qt::AlignCenter);

    auto *flagCaption = new QLabel(QStringLiteral("وضعيت نمايش آرم را مشخص نمائيد"), this);
    flagCaption->setObjectName(QStringLiteral("Label38"));
    flagCaption->setFont(Fonts::nazanin(11, true));
    flagCaption->setAlignment(Qt::AlignCenter);
    flagCaption->setGeometry(Twips::rect(60, 2415, 2865, 390));
    m_flag = new QCheckBox(NotShown, this);
    m_flag->setObjectName(QStringLiteral("Check1"));
    m_flag->setFont(Fonts::nazanin(11, true));
    m_flag->setGeometry(Twips::rect(300, 2820, 2565, 390));
    // toggled also fires on programmatic changes, which is why readFlag blocks the box's signals.
    connect(m_flag, &QCheckBox::toggled, this, &SettingsMenu::flagToggled);
}

void SettingsMenu::showEvent(QShowEvent *event)
{
    QFrame::showEvent(event);
    // The flag is re-read on every show, so a value changed elsewhere is picked up.
    readFlag();
}

void SettingsMenu::setFlagCaption(bool on)
{
    m_flag->setText(on ? Shown : NotShown);
}

void SettingsMenu::readFlag()
{
    m_settings->refresh();
    // The same reading as the printed reports', so the box and the print agree.
    const bool on = ClinicDetails::isTicked(m_settings->value(QStringLiteral("Check1")));
    // Without the blocker, setChecked would call flagToggled and write back the value just read.
    const QSignalBlocker block(m_flag);
    m_flag->setChecked(on);
    setFlagCaption(on);
}

// The flag is written on its own, so that ticking it never writes clinic
// details that are being typed and not yet saved.
void SettingsMenu::flagToggled(bool on)
{
    setFlagCaption(on);
    // The flag is stored as the text "1" or "0".
    m_settings->setValue(QStringLiteral("Check1"), on ? QStringLiteral("1") : QStringLiteral("0"));
    if (m_settings->update())
        return;
    // The error text is taken before the edit is cancelled; readFlag then puts the box back to the
    // stored value without another write.
    const QString why = m_settings->lastError();
    m_settings->cancelUpdate();
    readFlag();
    Prompts::message(window(), QMessageBox::Warning, QStringLiteral("نمايش آرم"),
        QStringLiteral("وضعيت نمايش آرم ذخيره نشد.\n%1").arg(why));
}

void SettingsMenu::showLogo(const QImage &logo)
{
    // A null image empties the preview.
    if (logo.isNull()) {
        m_preview->clear();
        return;
    }
    // The logo is stretched to the frame's inside area, ignoring its aspect ratio.
    m_preview->setPixmap(QPixmap::fromImage(
        logo.scaled(m_preview->contentsRect().size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation)));
}

QString SettingsMenu::askForPicture(QWidget *parent)
{
    // Each format Qt can read becomes a pattern, e.g. "png" gives "*.png".
    QStringList patterns;
    for (const QByteArray &format : QImageReader::supportedImageFormats())
        patterns << QStringLiteral("*.") + QString::fromLatin1(format);
    QFileDialog dialog(parent, LogoTitle);
    dialog.setObjectName(QStringLiteral("LogoDialog"));
    dialog.setLayoutDirection(Qt::RightToLeft);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    // A second filter lets any file be picked; ClinicLogo::load decides whether it is a picture.
    dialog.setNameFilters(
        { QStringLiteral("تصويرها (%1)").arg(patterns.join(QLatin1Char(' '))), QStringLiteral("همه فايلها (*)") });
    // A cancelled dialog or an empty selection returns an empty text, which chooseLogo treats as
    // no choice.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

void SettingsMenu::chooseLogo()
{
    const QString file = m_choosePicture(window());
    if (file.isEmpty())
        return;
    QString error;
    const QImage picture = ClinicLogo::load(file, &error);
    const QString folder = DataFolder::current();
    // Save is tried only when load gave a picture; either failure shows the error text that call
    // filled in.
    if (picture.isNull() || !ClinicLogo::save(folder, picture, &error)) {
        Prompts::message(window(), QMessageBox::Warning, LogoTitle, error);
        return;
    }
    // The preview shows the logo read back from the folder, not the picked image, so it matches
    // what was stored.
    showLogo(ClinicLogo::read(folder));
    emit logoSaved();
    Prompts::message(window(), QMessageBox::Information, QStringLiteral("توجه"), QStringLiteral(" لوگو ذخيره شد"));
}

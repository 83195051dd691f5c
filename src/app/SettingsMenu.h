#pragma once

#include <QFrame>
#include <functional>

class QCheckBox;
class QLabel;
class QPushButton;
class RecordSet;

// The settings menu of the main window (Frame8): the commands for the
// theme, the clinic details, the item editor and the logo, the flag that
// says whether reports print the logo, and the logo preview.
class SettingsMenu : public QFrame
{
    Q_OBJECT
public:
    // Asks the user for a picture file; an empty text when none was chosen.
    using PictureChooser = std::function<QString(QWidget *parent)>;

    explicit SettingsMenu(QWidget *parent, PictureChooser choosePicture = {});

    // Lets the user choose a picture and stores it as the clinic logo.
    void chooseLogo();
    // Shows a logo in the preview, stretched to it (none: empty preview).
    void showLogo(const QImage &logo);

    // The default chooser: a file dialog for every picture Qt reads.
    static QString askForPicture(QWidget *parent);

signals:
    void themeChooserRequested(); // Command68
    void clinicFormRequested(); // Command67
    void itemEditorRequested(); // Cmndedit
    void logoRequested(); // Command65
    void leaveRequested(); // Command69
    // A new logo file was stored.
    void logoSaved();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void readFlag();
    void flagToggled(bool on);
    void setFlagCaption(bool on);

    PictureChooser m_choosePicture;
    RecordSet *m_settings; // its own view of the settings row, for the flag
    QCheckBox *m_flag; // Check1
    QLabel *m_preview; // Picture2
};

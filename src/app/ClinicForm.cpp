/*
 * Builds the clinic details panel as a grid of caption and line-edit pairs, each bound through the
 * FieldBinder to a column of the settings record set, so every keystroke changes the current row
 * at once. Saving writes the row with update() and re-reads it; cancelling calls cancelUpdate().
 * settleEdits() is the gate other commands pass through: it asks about pending edits and saves or
 * drops them. hideEvent runs it whenever the program hides the form, and brings the form back on
 * the next event-loop turn when the user wanted the edits kept and the write failed.
 */
#include "app/ClinicForm.h"

#include "app/CaptionLabel.h"
#include "app/FieldBinder.h"
#include "app/Prompts.h"
#include "store/Fonts.h"
#include "store/RecordSet.h"
#include "store/Twips.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHideEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

namespace
{
const QString Title = QStringLiteral("مشخصات کلينيک");
}

ClinicForm::ClinicForm(RecordSet *settings, FieldBinder *binder, QWidget *parent)
    : QFrame(parent)
    , m_settings(settings)
{
    setObjectName(QStringLiteral("Frame9"));
    setProperty("skinPanel", true);
    setFrameShape(QFrame::StyledPanel);
    setAutoFillBackground(true);
    setGeometry(Twips::rect(945, 90, 6660, 4980));
    hide();

    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(12, 10, 12, 10);
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(5);
    auto *heading = new QLabel(Title, this);
    heading->setObjectName(QStringLiteral("LabelClinic"));
    heading->setFont(Fonts::titr(13));
    heading->setAlignment(Qt::AlignCenter);
    grid->addWidget(heading, 0, 0, 1, 2);

    // Each entry gives the edit's object name, the column it is bound to and its caption; the
    // captions carry their colon first, as CaptionLabel expects.
    const struct {
        const char *name;
        const char *column;
        QString caption;
    } fields[] = {
        { "ClinicName", "Name", QStringLiteral(":نام كلينيك ") },
        { "ClinicAddress", "Adress", QStringLiteral(" :آدرس") },
        { "ClinicEmail", "T1", QStringLiteral(":ايميل") },
        { "ClinicTelegram", "T2", QStringLiteral(" :تلگرام") },
        { "ClinicInstagram", "T3", QStringLiteral(":اينستاگرام") },
        { "ClinicSite", "T4", QStringLiteral(" :سايت") },
        { "ClinicTwitter", "T5", QStringLiteral(":تويتر") },
        { "ClinicPhone", "T6", QStringLiteral(" :تلفن") },
    };
    int row = 1;
    for (const auto &f : fields) {
        auto *caption = new CaptionLabel(f.caption, this);
        caption->setFont(Fonts::nazanin(12, true));
        auto *edit = new QLineEdit(this);
        edit->setObjectName(QLatin1String(f.name));
        edit->setFont(Fonts::nazanin(12, false));
        grid->addWidget(caption, row, 0);
        grid->addWidget(edit, row, 1);
        // Binding shows the column at once; from then on each change to the edit is written into
        // the current row of the settings.
        binder->bind(edit, settings, QLatin1String(f.column));
        ++row;
    }
    // Contact lines in Latin script read left to right.
    for (const char *latin :
        { "ClinicEmail", "ClinicTelegram", "ClinicInstagram", "ClinicSite", "ClinicTwitter", "ClinicPhone" })
        findChild<QLineEdit *>(QLatin1String(latin))->setLayoutDirection(Qt::LeftToRight);
    grid->setColumnStretch(1, 1);

    // Looked up by name after the loop. Its textChanged also fires when the binder shows a re-read
    // row, so listeners follow the stored name as well as the typed one.
    m_name = findChild<QLineEdit *>(QStringLiteral("ClinicName"));
    connect(m_name, &QLineEdit::textChanged, this, &ClinicForm::clinicNameChanged);

    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(12);
    auto *saveButton = new QPushButton(QStringLiteral("ذخيره "), this);
    saveButton->setObjectName(QStringLiteral("CmdClinicSave"));
    auto *cancelButton = new QPushButton(QStringLiteral("انصراف"), this);
    cancelButton->setObjectName(QStringLiteral("CmdClinicCancel"));
    for (QPushButton *b : { saveButton, cancelButton }) {
        b->setFont(Fonts::nazanin(12, true));
        b->setAutoDefault(false);
        b->setMinimumWidth(100);
    }
    buttons->addStretch();
    buttons->addWidget(saveButton);
    buttons->addWidget(cancelButton);
    buttons->addStretch();
    grid->addLayout(buttons, row, 0, 1, 2);
    connect(saveButton, &QPushButton::clicked, this, &ClinicForm::save);
    connect(cancelButton, &QPushButton::clicked, this, &ClinicForm::cancel);
}

QString ClinicForm::clinicName() const
{
    return m_name->text();
}

void ClinicForm::open()
{
    // Edits still pending here were to be kept and could not be written:
    // they stay on the form.
    if (m_settings && !m_settings->isDirty())
        m_settings->refresh();
    show();
    raise();
    m_name->setFocus();
}

bool ClinicForm::write()
{
    if (!m_settings)
        return false;
    // update() writes the pending edits; when it fails, its lastError() goes into the warning and
    // the edits stay in the row.
    if (m_settings->update())
        return true;
    Prompts::message(window(), QMessageBox::Warning, Title,
        QStringLiteral("تغييرات ذخيره نشد؛ آنچه نوشته ايد در فرم مانده است.\n%1").arg(m_settings->lastError()));
    return false;
}

void ClinicForm::save()
{
    if (!write())
        return;
    // Re-read after a successful write, so the form shows the row as it was stored.
    m_settings->refresh();
    hide();
    emit saved();
    ShowNotice(window(), QStringLiteral("تغييرات با موفقيت ذخيره شد"));
}

void ClinicForm::cancel()
{
    // m_settings is a QPointer: once the record set is gone it reads as null, and cancel then only
    // hides the form.
    if (m_settings)
        m_settings->cancelUpdate();
    hide();
}

bool ClinicForm::settleEdits()
{
    if (!m_settings || !m_settings->isDirty())
        return true;
    const auto answer = Prompts::message(window(), QMessageBox::Question, Title,
        QStringLiteral("مشخصات کلينيک تغيير کرده و ذخيره نشده است. ذخيره شود؟"), QMessageBox::Yes | QMessageBox::No);
    // No, or a box closed without an answer, drops the edits; only an explicit Yes tries to keep
    // them.
    if (answer != QMessageBox::Yes) {
        m_settings->cancelUpdate();
        return true;
    }
    // A failed write has already shown its warning; false tells the caller to stop what it was
    // about to do.
    if (!write())
        return false;
    emit saved();
    return true;
}

// Hidden by another command with edits pending: they are neither written
// nor dropped without a question.  Edits that could not be written bring
// the form back.
void ClinicForm::hideEvent(QHideEvent *event)
{
    QFrame::hideEvent(event);
    // Only a hide made by the program (not by the window system) and aimed at this frame itself
    // counts. isHidden() is false when the frame disappears only because its window hides or
    // closes.
    if (!event->spontaneous() && isHidden() && !settleEdits())
        QTimer::singleShot(0, this, [this] {
            show();
            raise();
        });
}

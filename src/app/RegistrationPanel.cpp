/*
 * Shows a subject registration form whose line edits are bound through FieldBinder to columns of
 * the subjects record set. Marital status, sex and group are chosen in combo boxes that copy their
 * text into hidden bound line edits. StartRegistration adds a new row, blanks the lists, fills the
 * date, time and a suggested code, and disables the menu button. SaveRegistration requires every
 * field, rejects a code that is taken or has a saved interpretation, then writes through
 * SubjectRegistration::write. CancelRegistration and a successful save refresh the record sets,
 * hide the work panels and re-enable the menu button.
 */
#include "app/RegistrationPanel.h"

#include "app/CaptionLabel.h"
#include "app/FieldBinder.h"
#include "app/Prompts.h"
#include "registry/SubjectCodes.h"
#include "registry/SubjectRegistration.h"
#include "store/Fonts.h"
#include "store/Module7.h"
#include "store/RecordSet.h"
#include "store/TextRules.h"

#include <QApplication>
#include <QComboBox>
#include <QDateTime>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace
{
// Every caption in the grid shares this label type and bold 12-point font.
QLabel *caption(const QString &text, QWidget *parent)
{
    auto *l = new CaptionLabel(text, parent);
    l->setFont(Fonts::nazanin(12, true));
    return l;
}
} // namespace

// The panel is built hidden, so StartRegistration must run before it is used; the menu button and
// hideWorkPanels are shared with the rest of the main window.
RegistrationPanel::RegistrationPanel(const Sources &sources, FieldBinder *binder, QPushButton *menuButton,
    std::function<void()> hideWorkPanels, QWidget *parent)
    : QFrame(parent)
    , m_rs(sources)
    , m_binder(binder)
    , m_menuButton(menuButton)
    , m_hideWorkPanels(std::move(hideWorkPanels))
{
    setObjectName(QStringLiteral("Frame10"));
    setProperty("skinPanel", true);
    setFrameShape(QFrame::StyledPanel);
    setAutoFillBackground(true);

    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(8, 6, 8, 6);
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(4);

    m_code = addField(QStringLiteral("Text11"), QStringLiteral("Code"));
    m_code->setAlignment(Qt::AlignCenter);
    m_firstName = addField(QStringLiteral("Text6"), QStringLiteral("FName"));
    m_lastName = addField(QStringLiteral("Text5"), QStringLiteral("LName"));
    m_age = addField(QStringLiteral("Text7"), QStringLiteral("Sen"));
    // Two characters cap the age at 99.
    m_age->setMaxLength(2);
    // Pasted text bypasses the key filter: keep only its digits.
    connect(m_age, &QLineEdit::textEdited, this, [this](const QString &text) {
        // Pasting "۳5a" gives "35a" after conversion and keeps "35"; setText does not emit
        // textEdited, so this handler does not run again on its own result.
        QString digits;
        for (const QChar c : TextRules::toAsciiDigits(text))
            if (c.unicode() >= '0' && c.unicode() <= '9')
                digits += c;
        if (digits != text)
            m_age->setText(digits.left(2));
    });
    // Key presses on the age field go through eventFilter to ageKey.
    m_age->installEventFilter(this);
    m_education = addField(QStringLiteral("Text8"), QStringLiteral("Tahsil"));
    m_date = addField(QStringLiteral("Text99"), QStringLiteral("Date"));
    m_time = addField(QStringLiteral("Text9"), QStringLiteral("Time"));
    m_time->setReadOnly(true);

    m_marital = addField(QStringLiteral("Text15"), QStringLiteral("Taahol"));
    m_sex = addField(QStringLiteral("Text16"), QStringLiteral("Jens"));
    m_group = addField(QStringLiteral("Text17"), QStringLiteral("Group"));
    // The combo boxes are not bound themselves; these hidden edits carry their text into the
    // record set and are what the save checks read.
    for (QLineEdit *hidden : { m_marital, m_sex, m_group })
        hidden->hide();
    m_maritalList = addList(QStringLiteral("Combo1"),
        { QStringLiteral("مجرد"), QStringLiteral("متأهل"), QStringLiteral("مطلقه"), QStringLiteral("بيوه") },
        m_marital);
    m_maritalList->setToolTip(QStringLiteral("وضعيت تأهل خود را مشخص کنيد"));
    m_sexList = addList(QStringLiteral("Combo2"), { QStringLiteral("مرد"), QStringLiteral("زن") }, m_sex);
    m_sexList->setToolTip(QStringLiteral("جنسيت را انتخاب كنيد"));
    m_groupList = addList(QStringLiteral("Combo3"),
        { QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"), QStringLiteral("D"), QStringLiteral("E"),
            QStringLiteral("F"), QStringLiteral("G") },
        m_group);

    // Hidden fields of the code-check record set.
    auto *codeCheck = new QLineEdit(this);
    codeCheck->setObjectName(QStringLiteral("Text4"));
    codeCheck->hide();
    m_binder->bind(codeCheck, m_rs.codes, QStringLiteral("Code"));
    auto *nameCheck = new QLineEdit(this);
    nameCheck->setObjectName(QStringLiteral("Text13"));
    nameCheck->hide();
    m_binder->bind(nameCheck, m_rs.codes, QStringLiteral("FName"));

    // Right-hand column pair first: the grid mirrors right to left.
    const QList<QPair<QString, QWidget *>> first { { QStringLiteral(":کدآزمودني"), m_code },
        { QStringLiteral(":نام"), m_firstName }, { QStringLiteral(":نام خانوادگي"), m_lastName },
        { QStringLiteral(":سن"), m_age }, { QStringLiteral(":تحصيلات"), m_education } };
    const QList<QPair<QString, QWidget *>> second { { QStringLiteral(":جنس"), m_sexList },
        { QStringLiteral(":تاهل"), m_maritalList }, { QStringLiteral(":گروه"), m_groupList },
        { QStringLiteral(":تاريخ"), m_date }, { QStringLiteral(":ساعت"), m_time } };
    // Both lists have five entries, which gives five rows of caption/field pairs across columns 0
    // to 3.
    for (int row = 0; row < first.size(); ++row) {
        grid->addWidget(caption(first[row].first, this), row, 0);
        grid->addWidget(first[row].second, row, 1);
        grid->addWidget(caption(second[row].first, this), row, 2);
        grid->addWidget(second[row].second, row, 3);
    }

    // textEdited fires only on user edits, so the code, date and time filled in by setText never
    // mark the form as typed; m_time is read-only and is left out.
    for (QLineEdit *e : { m_code, m_firstName, m_lastName, m_age, m_education, m_date })
        connect(e, &QLineEdit::textEdited, this, [this] { m_typed = true; });
    // activated, unlike currentIndexChanged, is not raised by the setCurrentIndex(-1) resets in
    // StartRegistration.
    for (QComboBox *c : { m_maritalList, m_sexList, m_groupList })
        connect(c, &QComboBox::activated, this, [this] { m_typed = true; });

    auto *save = new QPushButton(QStringLiteral("ذخيره"), this);
    save->setObjectName(QStringLiteral("Command8"));
    auto *cancel = new QPushButton(QStringLiteral("انصراف"), this);
    cancel->setObjectName(QStringLiteral("Command10"));
    for (QPushButton *b : { save, cancel }) {
        b->setFont(Fonts::nazanin(12, true));
        b->setMinimumWidth(70);
        b->setAutoDefault(false);
    }
    // The buttons sit in a fifth column beside the last two rows.
    grid->addWidget(save, 3, 4);
    grid->addWidget(cancel, 4, 4);
    // Only the field columns take extra width, so the captions stay narrow.
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);
    connect(save, &QPushButton::clicked, this, &RegistrationPanel::SaveRegistration);
    connect(cancel, &QPushButton::clicked, this, &RegistrationPanel::CancelRegistration);
    hide();
}

QLineEdit *RegistrationPanel::addField(const QString &name, const QString &column)
{
    auto *e = new QLineEdit(this);
    e->setObjectName(name);
    e->setFont(Fonts::nazanin(12, true));
    e->setLayoutDirection(Qt::RightToLeft);
    e->setAlignment(Qt::AlignVCenter | Qt::AlignRight | Qt::AlignAbsolute);
    m_binder->bind(e, m_rs.subjects, column);
    return e;
}

// Index -1 starts the list blank; the connection then copies every change, including a reset to
// blank, into hiddenField.
QComboBox *RegistrationPanel::addList(const QString &name, const QStringList &items, QLineEdit *hiddenField)
{
    auto *c = new QComboBox(this);
    c->setObjectName(name);
    c->setFont(Fonts::nazanin(12, true));
    c->setEditable(false);
    c->addItems(items);
    c->setCurrentIndex(-1);
    connect(c, &QComboBox::currentTextChanged, hiddenField, &QLineEdit::setText);
    return c;
}

// Copies the list texts into the hidden fields once more just before they are validated.
void RegistrationPanel::copyListsToFields()
{
    m_marital->setText(m_maritalList->currentText());
    m_sex->setText(m_sexList->currentText());
    m_group->setText(m_groupList->currentText());
}

void RegistrationPanel::StartRegistration()
{
    // Other panels are hidden first so that this form is the one on top.
    m_hideWorkPanels();
    show();
    raise();
    m_typed = false;
    // A failed addNew is not reported here; SaveRegistration sees the row is not new and starts it
    // then.
    m_rs.subjects->addNew();
    for (QComboBox *c : { m_maritalList, m_sexList, m_groupList })
        c->setCurrentIndex(-1);
    const QDateTime now = QDateTime::currentDateTime();
    m_time->setText(Module7::ClockText(now.time()));
    m_date->setText(Module7::ToPersianDateText(now.date(), 0));
    m_code->setFocus();
    // A suggested code is set through setText and so does not count as typed.
    SuggestSubjectCode();
    m_menuButton->setEnabled(false);
}

// If there is neither a code nor an error, the code field is left unchanged and nothing is shown.
void RegistrationPanel::SuggestSubjectCode()
{
    QString error;
    const QString code = SubjectCodes::suggest(*m_rs.codes, &error);
    if (!code.isEmpty())
        m_code->setText(code);
    else if (!error.isEmpty())
        Prompts::message(window(), QMessageBox::Warning, QStringLiteral("پيام"),
            QStringLiteral("کد پيشنهادي آزمودني خوانده نشد؛ کد را خودتان وارد کنيد.\n%1").arg(error));
}

void RegistrationPanel::SaveRegistration()
{
    if (!m_rs.subjects->isNew()) {
        // The row could not be started when the form opened (the data file
        // was held by another program): start it now, keeping the form.
        {
            // Record-set signals are blocked during addNew so that the bound fields are not reset
            // to the blank row; store then writes the texts the form holds into that row.
            const QSignalBlocker quiet(m_rs.subjects);
            if (!m_rs.subjects->addNew()) {
                Prompts::message(window(), QMessageBox::Critical, QStringLiteral("خطا در ذخيره"),
                    QStringLiteral("اطلاعات آزمودني ذخيره نشد؛ اطلاعات فرم باقي مانده است.\n\n%1")
                        .arg(m_rs.subjects->lastError()));
                return;
            }
        }
        m_binder->store(m_rs.subjects);
    }
    copyListsToFields();
    // Digits typed on a Persian keyboard are stored as ASCII digits.
    for (QLineEdit *e : { m_code, m_age, m_date })
        e->setText(TextRules::toAsciiDigits(e->text()));

    // A check tests the text but focuses the widget, so a combo box is judged by its hidden field
    // while the visible list gets the focus.
    struct Check {
        QWidget *field;
        QString text;
        QString notice;
    };
    const Check checks[] = {
        { m_code, m_code->text(), QStringLiteral("کد آزمودني را وارد کنيد") },
        { m_firstName, m_firstName->text(), QStringLiteral("نام آزمودني را وارد کنيد") },
        { m_lastName, m_lastName->text(), QStringLiteral("نام خانوادگي آزمودني را وارد کنيد") },
        { m_sexList, m_sex->text(), QStringLiteral("جنسيت آزمودني را مشخص کنيد") },
        { m_age, m_age->text(), QStringLiteral("سن آزمودني را وارد کنيد") },
        { m_maritalList, m_marital->text(), QStringLiteral("وضعيت تاهل آزمودني را مشخص کنيد") },
        { m_groupList, m_group->text(), QStringLiteral("گروه را مشخص کنيد") },
        { m_education, m_education->text(), QStringLiteral("ميزان تحصيلات آزمودني را وارد کنيد") },
    };
    // Only the first empty or blank entry in array order is reported; with both code and first
    // name empty, only the code notice is shown.
    for (const Check &c : checks) {
        if (c.text.trimmed().isEmpty()) {
            ShowNotice(window(), c.notice);
            c.field->setFocus();
            return;
        }
    }

    const QString code = m_code->text();
    // Each exit from the code checks refreshes the codes record set, so the next attempt compares
    // against current data.
    if (SubjectCodes::isTaken(*m_rs.codes, code)) {
        ShowNotice(window(), QStringLiteral("فردديگري با اين کد ثبت شده"));
        m_rs.codes->refresh();
        m_code->setFocus();
        return;
    }
    if (SubjectCodes::hasSavedInterpretation(code)) {
        Prompts::message(window(), QMessageBox::Warning, QStringLiteral("پيام"),
            QStringLiteral("براي اين کد تفسيري از آزمودني ديگري ذخيره شده است (شايد پيش از بازگرداندن نسخه "
                           "پشتيبان)؛ کد ديگري وارد کنيد."));
        m_rs.codes->refresh();
        m_code->setFocus();
        return;
    }
    m_rs.codes->refresh();

    QString error;
    // The write covers the subject row and both answer record sets; only when it succeeds do the
    // steps below run.
    if (!SubjectRegistration::write(*m_rs.subjects, *m_rs.answer2, *m_rs.answer, code, &error)) {
        // Nothing was stored; the form keeps everything the user typed.
        m_binder->refresh(m_rs.subjects);
        Prompts::message(window(), QMessageBox::Critical, QStringLiteral("خطا در ذخيره"),
            QStringLiteral("اطلاعات آزمودني ذخيره نشد و هيچ چيز در بانک اطلاعاتي ثبت نشد.\n"
                           "اطلاعات فرم باقي مانده است؛ لطفا دوباره ذخيره کنيد.\n\n%1")
                .arg(error));
        return;
    }
    // On success the menu is enabled again and all three record sets are re-read before the panels
    // are hidden.
    m_menuButton->setEnabled(true);
    m_rs.subjects->refresh();
    m_rs.answer2->refresh();
    m_rs.answer->refresh();
    m_hideWorkPanels();
}

void RegistrationPanel::CancelRegistration()
{
    // Nothing is written on cancel; both record sets are re-read and the menu button is enabled
    // again.
    m_rs.subjects->refresh();
    m_hideWorkPanels();
    m_menuButton->setEnabled(true);
    m_rs.codes->refresh();
}

bool RegistrationPanel::eventFilter(QObject *watched, QEvent *event)
{
    // Only key presses on the age field are filtered; returning true drops the key.
    if (watched == m_age && event->type() == QEvent::KeyPress)
        return ageKey(static_cast<QKeyEvent *>(event));
    return QFrame::eventFilter(watched, event);
}

// Backspace, the digits and Enter pass; any other typed character is
// dropped with a beep and a notice.  Keys that type nothing (arrows, Tab,
// Delete, shortcuts) keep their usual meaning.
bool RegistrationPanel::ageKey(QKeyEvent *key)
{
    const QString text = key->text();
    if (key->key() == Qt::Key_Backspace || key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
        return false;
    if (text.isEmpty() || !text.at(0).isPrint() || (key->modifiers() & Qt::ControlModifier))
        return false;
    // A single digit that TextRules accepts but that is not ASCII, such as "۷", is inserted as "7"
    // and the original key is dropped.
    if (text.size() == 1 && TextRules::isDigit(text.at(0))) {
        // An ASCII digit passes through unchanged.
        if (text.at(0).unicode() >= '0' && text.at(0).unicode() <= '9')
            return false;
        m_age->insert(TextRules::toAsciiDigits(text));
        return true;
    }
    // Any other printable character, such as a letter, reaches this point.
    QApplication::beep();
    ShowNotice(window(), QStringLiteral("شما بايد عدد وارد كنيد"));
    return true;
}

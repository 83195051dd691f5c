/*
 * Code lookup window with three parts: a grid of subjects, three pickers (first name, last name,
 * group) and a delete panel. Each picker narrows the list by its own column and clears the other
 * two. The delete panel removes a subject by typed code, resolved through m_subjects and deleted
 * through SubjectDeletion, then reloads the name lists and shows every subject again. Closing
 * emits finished() once.
 */
#include "registry/FrmCode.h"

#include "app/ApplyWindowSkin.h"
#include "app/CaptionLabel.h"
#include "app/Prompts.h"
#include "registry/NameListModel.h"
#include "registry/SubjectDeletion.h"
#include "registry/SubjectListModel.h"
#include "store/CodeLookup.h"
#include "store/Fonts.h"
#include "store/RecordSet.h"
#include "store/Schema.h"
#include "store/Twips.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QCompleter>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QStringListModel>
#include <QTableView>

namespace
{
const QString NeedCode = QStringLiteral("شما بايد شماره آزمودني مورد نظر را وارد كنيد");
const QString NoSuchCode = QStringLiteral("فردي با اين کد وجود ندارد");
const QString Deleted = QStringLiteral("حذف با موفقيت انجام گرفت");
const QString AreYouSure = QStringLiteral("آيا براي حذف کردن مطمئن هستيد؟");
const QString AppTitle = QStringLiteral("Pallora");
// The most completion entries a name picker offers while typing.
constexpr int Completions = 20;
} // namespace

FrmCode::FrmCode(QWidget *parent)
    : QWidget(parent,
        Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
            | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint)
    , m_subjects(new RecordSet(Schema::MainFile, Schema::IDE, this))
    , m_list(new SubjectListModel(this))
    , m_firstNames(new NameListModel(QStringLiteral("FName"), this))
    , m_lastNames(new NameListModel(QStringLiteral("LName"), this))
{
    setObjectName(QStringLiteral("FrmCode"));
    // Closing also destroys the window and, through parenting, its record set and models.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("کد آزمودني"));
    setLayoutDirection(Qt::RightToLeft);
    const QRect place = Twips::rect(2340, 765, 10425, 7725);
    setFixedSize(place.size());
    move(place.topLeft());
    // The subjects, for finding a typed code; the list, the pickers and the
    // deletion read the tables themselves.
    m_subjects->setObjectName(QStringLiteral("Adodc2"));
    m_subjects->refresh();
    // The delete panel creates m_exit, so it has to be built before the Escape shortcut below is
    // connected to it.
    buildGrid();
    buildPickers();
    buildDeletePanel();
    ApplyWindowSkin(this);

    auto *esc = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    // Escape clicks the exit button, which closes the window.
    connect(esc, &QShortcut::activated, m_exit, &QPushButton::click);
}

void FrmCode::buildGrid()
{
    auto *caption = new QLabel(QStringLiteral("مشخصات آزمودني"), this);
    caption->setObjectName(QStringLiteral("SkinLabel1"));
    caption->setFont(Fonts::titr(12));
    caption->setAlignment(Qt::AlignCenter);
    caption->setGeometry(Twips::rect(225, 240, 6600, 420));

    m_grid = new QTableView(this);
    m_grid->setObjectName(QStringLiteral("DataGrid1"));
    m_grid->setModel(m_list);
    m_grid->setGeometry(Twips::rect(225, 690, 6600, 6780));
    m_grid->setFont(Fonts::nazanin(11, true));
    m_grid->horizontalHeader()->setFont(Fonts::nazanin(11, true));
    m_grid->verticalHeader()->hide();
    m_grid->verticalHeader()->setDefaultSectionSize(26);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setAlternatingRowColors(true);
    // Widths of the first four columns in twips; the last section then stretches to fill the rest
    // of the grid.
    const int widths[] = { 915, 1515, 1920, 1515 };
    for (int c = 0; c < 4; ++c)
        m_grid->setColumnWidth(c, Twips::toPx(widths[c]));
    m_grid->horizontalHeader()->setStretchLastSection(true);
}

QComboBox *FrmCode::namePicker(NameListModel *names, const char *objectName)
{
    auto *combo = new QComboBox(this);
    combo->setObjectName(QLatin1String(objectName));
    combo->setEditable(true);
    // Typed text only filters; NoInsert keeps it from being added to the name list.
    combo->setInsertPolicy(QComboBox::NoInsert);
    // The combo box's own completer would read the whole list to complete
    // from it, so it goes before the list is set.
    delete combo->completer();
    combo->setModel(names);
    combo->setMaxVisibleItems(15);
    // Completion from the whole column as one types (the list itself holds
    // only the names read so far).
    auto *matches = new QStringListModel(combo);
    auto *completer = new QCompleter(matches, combo);
    completer->setCaseSensitivity(Qt::CaseInsensitive);
    completer->setCompletionMode(QCompleter::PopupCompletion);
    combo->setCompleter(completer);
    // Each edit recomputes the completions from the table through startingWith, capped at
    // Completions; empty text gives no completions.
    connect(combo, &QComboBox::editTextChanged, this,
        [names, matches](const QString &text) { matches->setStringList(names->startingWith(text, Completions)); });
    return combo;
}

void FrmCode::buildPickers()
{
    const QFont font = Fonts::nazanin(12, true);
    m_firstName = namePicker(m_firstNames, "DataCombo6");
    m_lastName = namePicker(m_lastNames, "DataCombo1");
    m_group = new QComboBox(this);
    m_group->setObjectName(QStringLiteral("Combo3"));
    // The groups are a fixed set of letters, not read from the table.
    m_group->addItems({ "A", "B", "C", "D", "E", "F", "G" });

    const struct {
        QComboBox *combo;
        QString label;
        int top;
    } rows[] = { { m_firstName, QStringLiteral(" :نام "), 690 }, { m_lastName, QStringLiteral(" :نام خانوادگي"), 1290 },
        { m_group, QStringLiteral(" :گروه"), 1890 } };
    // Labels are numbered Label1 to Label3 in row order; the delete panel's prompt is Label4.
    int k = 0;
    for (const auto &r : rows) {
        auto *label = new QLabel(r.label, this);
        label->setObjectName(QStringLiteral("Label%1").arg(++k));
        label->setFont(font);
        label->setAlignment(Qt::AlignVCenter | Qt::AlignRight | Qt::AlignAbsolute);
        label->setGeometry(Twips::rect(8940, r.top, 1260, 450));
        r.combo->setFont(font);
        r.combo->setGeometry(Twips::rect(7020, r.top, 1860, 450));
    }
    // All three pickers start empty, and no filter runs for it.
    emptyPickers(nullptr);

    // Each picker reacts both to a text change and to an activation, so one pick can arrive twice;
    // narrow() ignores the repeat.
    connect(m_group, &QComboBox::currentTextChanged, this, &FrmCode::filterByGroup);
    connect(m_group, &QComboBox::textActivated, this, &FrmCode::filterByGroup);
    connect(m_lastName, &QComboBox::editTextChanged, this, &FrmCode::filterByLastName);
    connect(m_lastName, &QComboBox::textActivated, this, &FrmCode::filterByLastName);
    connect(m_firstName, &QComboBox::editTextChanged, this, &FrmCode::filterByFirstName);
    connect(m_firstName, &QComboBox::textActivated, this, &FrmCode::filterByFirstName);
}

void FrmCode::buildDeletePanel()
{
    auto *panel = new QGroupBox(QStringLiteral("حذف کردن آزمودني"), this);
    panel->setObjectName(QStringLiteral("Frame1"));
    panel->setProperty("skinPanel", true);
    panel->setFont(Fonts::nazanin(12, true));
    panel->setGeometry(Twips::rect(7020, 2700, 3180, 2700));
    auto *prompt = new QLabel(QStringLiteral("کد آزمودني را وارد کنيد"), panel);
    prompt->setObjectName(QStringLiteral("Label4"));
    prompt->setAlignment(Qt::AlignCenter);
    prompt->setGeometry(Twips::rect(120, 480, 2940, 420));
    m_code = new QLineEdit(panel);
    m_code->setObjectName(QStringLiteral("Text3"));
    m_code->setAlignment(Qt::AlignCenter);
    m_code->setGeometry(Twips::rect(690, 1050, 1800, 450));
    m_delete = new QPushButton(QStringLiteral("حذف "), panel);
    m_delete->setObjectName(QStringLiteral("Command2"));
    m_delete->setGeometry(Twips::rect(690, 1770, 1800, 555));
    m_delete->setAutoDefault(false);
    connect(m_code, &QLineEdit::returnPressed, this, &FrmCode::DeleteSubject);
    // Enter in Text3 and a click on Command2 both run DeleteSubject.
    connect(m_delete, &QPushButton::clicked, this, &FrmCode::DeleteSubject);

    m_exit = new QPushButton(QStringLiteral("خروج"), this);
    m_exit->setObjectName(QStringLiteral("Command6"));
    m_exit->setFont(Fonts::nazanin(12, true));
    m_exit->setGeometry(Twips::rect(7470, 6600, 2280, 600));
    m_exit->setAutoDefault(false);
    connect(m_exit, &QPushButton::clicked, this, &QWidget::close);
}

// Empties the pickers' texts without running their filters.
void FrmCode::emptyPickers(QComboBox *except)
{
    for (QComboBox *combo : { m_firstName, m_lastName, m_group }) {
        if (combo == except)
            continue;
        // The blocker keeps the cleared text from firing the filter slots, which would in turn
        // empty the other pickers and reread the list.
        const QSignalBlocker quiet(combo);
        combo->setCurrentIndex(-1);
        // Only the editable name pickers have edit text to clear; the group picker is cleared by
        // index alone.
        if (combo->isEditable())
            combo->setEditText(QString());
    }
}

// A pick is announced more than once (the text changed, the item was
// activated): the list is read again only for another filter.
void FrmCode::narrow(const QString &column, const QString &value)
{
    // For example, picking B in the group picker fires currentTextChanged and textActivated; on
    // the second call the filter is already Group = B, so the method returns.
    if (m_list->filterColumn() == column && m_list->filterValue() == value)
        return;
    m_list->setFilter(column, value);
    tellListError();
}

// An empty list must not pass for "nobody matches" when it could not be read.
void FrmCode::tellListError()
{
    if (m_list->lastError().isEmpty())
        return;
    Prompts::message(this, QMessageBox::Warning, QStringLiteral("پيام"),
        QStringLiteral("فهرست آزمودنيها خوانده نشد.\n") + m_list->lastError());
}

void FrmCode::filterByGroup()
{
    // The other pickers are emptied so that what they show matches the one filter in effect.
    emptyPickers(m_group);
    narrow(QStringLiteral("Group"), m_group->currentText());
}

void FrmCode::filterByLastName()
{
    emptyPickers(m_lastName);
    narrow(QStringLiteral("LName"), m_lastName->currentText());
}

void FrmCode::filterByFirstName()
{
    // Here the filter runs before the other pickers are emptied; emptyPickers blocks their
    // signals, so the order does not change the filter.
    narrow(QStringLiteral("FName"), m_firstName->currentText());
    emptyPickers(m_firstName);
}

void FrmCode::showAllSubjects()
{
    // The list shows every subject again, so no picker may show a filter.
    emptyPickers(nullptr);
    m_list->clearFilter();
    tellListError();
}

void FrmCode::DeleteSubject()
{
    const QString typed = m_code->text();
    // Input of only whitespace counts as empty, but the text is passed to CodeLookup untrimmed.
    if (typed.trimmed().isEmpty()) {
        ShowNotice(this, NeedCode);
        m_code->setFocus();
        return;
    }
    const QString code = CodeLookup::filter(*m_subjects, typed);
    // An empty result from CodeLookup is taken as no such subject.
    if (code.isEmpty()) {
        ShowNotice(this, NoSuchCode);
        showAllSubjects();
        m_code->setFocus();
        return;
    }
    m_list->setFilter(QStringLiteral("Code"), code); // the question shows whom it is about
    const bool sure = Prompts::message(this, QMessageBox::Question, AppTitle, AreYouSure,
                          QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
        == QMessageBox::Yes;
    if (sure) {
        QString error;
        switch (SubjectDeletion::remove(code, &error)) {
        case SubjectDeletion::Status::Deleted: {
            m_code->clear();
            // A name may be gone from the pickers' lists.
            const QSignalBlocker quietFirst(m_firstName), quietLast(m_lastName);
            for (NameListModel *names : { m_firstNames, m_lastNames })
                names->reload();
            ShowNotice(this, Deleted);
            break;
        }
        case SubjectDeletion::Status::NotFound:
            ShowNotice(this, NoSuchCode);
            break;
        case SubjectDeletion::Status::Failed:
            Prompts::message(this, QMessageBox::Critical, QStringLiteral("پيام"),
                QStringLiteral("آزمودني حذف نشد و هيچ يک از اطلاعات او تغيير نکرد.\n") + error);
            break;
        }
    }
    // Whatever the outcome, including an answer of No, the filter on the code is dropped and every
    // subject is listed again.
    showAllSubjects();
    m_code->setFocus();
}

void FrmCode::closeEvent(QCloseEvent *event)
{
    event->accept();
    // m_finished makes finished() fire only once, even if closeEvent runs again.
    if (!m_finished) {
        m_finished = true;
        emit finished();
    }
}

#include "scoring/FrmkLID.h"

#include "app/ApplyWindowSkin.h"
#include "app/FieldBinder.h"
#include "app/Prompts.h"
#include "output/ScoringSheetPrint.h"
#include "scoring/ControlText.h"
#include "scoring/FactorScores.h"
#include "store/AnswerValue.h"
#include "store/CodeLookup.h"
#include "store/RecordSet.h"
#include "store/Schema.h"
#include "store/TextRules.h"
#include "store/Twips.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>

namespace
{
const QString NotFound = QStringLiteral("فردي با اين مشخصات وجود ندارد");
const QString AskTitle = QStringLiteral("Enter Code ");
} // namespace

FrmkLID::FrmkLID(QWidget *mainWindow, QWidget *parent)
    : QWidget(parent,
        Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint
            | Qt::WindowCloseButtonHint)
    , m_mainWindow(mainWindow)
    , m_adodc1(new RecordSet(Schema::ThemeFile, Schema::Theme, this))
    , m_adodc2(new RecordSet(Schema::MainFile, Schema::Answer, this))
    , m_adodc3(new RecordSet(Schema::MainFile, Schema::Answer2, this))
    , m_adodc4(new RecordSet(Schema::MainFile, Schema::IDE, this))
    , m_adodc5(new RecordSet(Schema::ThemeBFile, Schema::TafSave, this))
    , m_binder(new FieldBinder(this))
{
    setObjectName(QStringLiteral("FrmkLID"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("کليد گذاري"));
    setLayoutDirection(Qt::RightToLeft);
    buildUi();
    setFixedSize(Twips::toPx(10485), Twips::toPx(8535));
    move(Twips::toPx(2340), Twips::toPx(765));
    ApplyWindowSkin(this);

    for (RecordSet *rs : { m_adodc1, m_adodc2, m_adodc3, m_adodc4, m_adodc5 })
        rs->refresh();
    bindFields();
    connect(m_combo2, &QComboBox::currentTextChanged, this, &FrmkLID::combo2Changed);
    setResultsShown(false);
    m_printHandler = [](FrmkLID *w) { ScoringSheetPrint::open(w); };
}

FrmkLID::~FrmkLID() = default;

void FrmkLID::setChartWindowFactory(std::function<QWidget *(const QString &)> factory)
{
    m_chartFactory = std::move(factory);
}

void FrmkLID::setPrintHandler(std::function<void(FrmkLID *)> handler)
{
    m_printHandler = std::move(handler);
}

void FrmkLID::closeEvent(QCloseEvent *event)
{
    event->accept();
    if (m_mainWindow)
        m_mainWindow->show();
    emit closed();
}

void FrmkLID::setResultsShown(bool shown)
{
    if (m_resultFrames.isEmpty())
        for (const char *name : { "Frame1", "Frame2", "Frame3", "Frame5", "Frame6" })
            m_resultFrames << findChild<QGroupBox *>(QString::fromLatin1(name));
    for (QGroupBox *g : std::as_const(m_resultFrames))
        g->setVisible(shown);
    for (QPushButton *b : std::as_const(m_resultButtons))
        b->setEnabled(shown);
}

// Edits of the shown row are written before another row is selected; edits
// that cannot be written are dropped so that the selection still happens.
void FrmkLID::settle(RecordSet *rs)
{
    if (rs->isDirty() && !rs->update())
        rs->cancelUpdate();
}

void FrmkLID::selectAnswers(const QString &code)
{
    for (RecordSet *rs : { m_adodc3, m_adodc2 }) {
        settle(rs);
        rs->setFilter(QStringLiteral("code"), code);
    }
}

// Counts the items without an answer (an empty box, or one holding
// anything but an answer, which earns no point either) into Labelno (the
// count of the subject on display, not of every subject chosen since the
// window opened) and returns their numbers, each written as " n  ".
QString FrmkLID::unansweredList()
{
    QString list;
    int count = 0;
    for (int n = 1; n <= Schema::ItemCount; ++n) {
        if (AnswerValue::isAnswered(m_txt3[n]->text()))
            continue;
        ++count;
        list += QLatin1Char(' ') + QString::number(n) + QStringLiteral("  ");
    }
    m_labelno->setText(QString::number(count));
    return list;
}

void FrmkLID::command5Click()
{
    QString code;
    if (!Prompts::input(this, AskTitle, QStringLiteral(" Plese Insert Code "), &code) || code.isEmpty()) {
        ShowNotice(this, QStringLiteral("شما بايد شماره آزمودني مورد نظر را وارد كنيد"));
        return;
    }
    settle(m_adodc4);
    code = CodeLookup::filter(*m_adodc4, code);
    if (code.isEmpty()) {
        ShowNotice(this, NotFound);
        setResultsShown(false);
        return;
    }
    setResultsShown(true);
    selectAnswers(code);

    // The subject's saved-interpretation row, made when missing.  A failure
    // here does not stop the scoring.
    m_adodc5->setFilter(QStringLiteral("code"), code);
    if (m_adodc5->recordCount() == 0) {
        m_adodc5->addNew();
        m_adodc5->setValue(QStringLiteral("Code"), m_text3[0]->text());
        m_adodc5->update();
        m_adodc5->refresh();
        m_adodc5->setFilter(QStringLiteral("code"), code);
    }

    const QString list = unansweredList();
    if (!list.isEmpty())
        Prompts::message(this, QMessageBox::Warning, QStringLiteral("پيام"),
            QStringLiteral("شما به سوالات زير پاسخ نداده ايد") + QStringLiteral("\n\n") + list);
    command2Click();
}

void FrmkLID::command2Click()
{
    for (QLineEdit *e : std::as_const(m_raw))
        e->clear();
    const QString sex = m_combo2->currentText();
    if (sex == SecondOrder::Male || sex == SecondOrder::Female)
        m_sexCaption->setText(sex);
    QStringList answers;
    for (int n = 1; n <= Schema::ItemCount; ++n)
        answers << m_txt3[n]->text();
    writeScores(FactorScores::compute(answers, sex), true);
    m_text5->setText(QStringLiteral("1"));
}

void FrmkLID::command11Click()
{
    FactorValues raw {};
    for (int f = 0; f < Factor::Count; ++f)
        raw[f] = TextRules::leadingNumber(m_raw[f]->text());
    writeScores(FactorScores::fromRaw(raw, m_combo2->currentText()), false);
}

// Raw scores (a factor without points shows an empty box), Iranian stens in
// Txthir(0..15), foreign stens in Txthir(31..16), second-order scores in
// Txthir(39..32); the second-order boxes keep their contents when the sex
// gives none.
void FrmkLID::writeScores(const FactorScores &s, bool withRaw)
{
    for (int f = 0; f < Factor::Count; ++f) {
        if (withRaw)
            m_raw[f]->setText(s.raw[f] > 0 ? QString::number(s.raw[f]) : QString());
        m_txthir[f]->setText(QString::number(s.iranian[f]));
        m_txthir[31 - f]->setText(QString::number(s.foreign[f]));
    }
    if (s.secondOrder)
        for (int i = 0; i < SecondOrder::Count; ++i)
            m_txthir[39 - i]->setText(QString::number((*s.secondOrder)[i]));
}

void FrmkLID::combo2Changed()
{
    const QString sex = m_combo2->currentText();
    if (sex == SecondOrder::Male || sex == SecondOrder::Female)
        m_sexCaption->setText(sex);
}

// The subject's ten fields into the chart window's labels with the given
// indexes (code, first name, last name, sex, age, marital status,
// education, date, time, group; fewer indexes copy fewer fields).
void FrmkLID::fillSubject(QWidget *chart, const QVector<int> &labelIndexes)
{
    const QStringList values { m_text3[16]->text(), m_text3[17]->text(), m_text3[18]->text(), m_combo2->currentText(),
        m_text3[20]->text(), m_combo1->currentText(), m_text3[22]->text(), m_text3[23]->text(), m_text3[24]->text(),
        m_combo3->currentText() };
    for (int i = 0; i < labelIndexes.size() && i < values.size(); ++i)
        setControlText(chart, QStringLiteral("Lbl8(%1)").arg(labelIndexes[i]), values[i]);
}

void FrmkLID::showChart(const QString &windowName, NormSet set, bool withSecondOrder)
{
    QWidget *chart = m_chartFactory ? m_chartFactory(windowName) : nullptr;
    if (!chart)
        return;
    fillSubject(chart, { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9 });
    for (int k = 0; k < Factor::Count; ++k)
        setControlText(
            chart, QStringLiteral("Text2(%1)").arg(k), m_txthir[set == NormSet::Iranian ? k : 31 - k]->text());
    if (withSecondOrder) {
        const char *labels[] = { "LblA", "LblB", "LblC", "LblD", "LblE" };
        for (int i = 0; i < 5; ++i)
            setControlText(chart, QString::fromLatin1(labels[i]), m_txthir[39 - i]->text());
    }
    setControlText(chart, QStringLiteral("Lbl8(10)"),
        set == NormSet::Iranian ? QStringLiteral("نمودار با هنجار ايراني") : QStringLiteral("نمودار با هنجار خارجي"));
    placeChart(chart);
    chart->show();
    chart->raise();
    chart->activateWindow();
}

// A chart opening over this window goes beside the commands, so that the
// next subject or chart is one click away; once open it stays where the
// user puts it.
void FrmkLID::placeChart(QWidget *chart)
{
    if (chart->isVisible())
        return;
    const int gap = 8, frame = 4;
    const QRect screen = this->screen()->availableGeometry();
    const QWidget *commands = findChild<QWidget *>(QStringLiteral("Frame4"));
    auto leftOfCommands = [&] { return commands->mapToGlobal(QPoint(0, 0)).x() - gap - frame - chart->width(); };
    // Short of room on the left, this window moves right as far as it can.
    if (const int missing = screen.left() + frame - leftOfCommands(); missing > 0)
        move(x() + qMax(0, qMin(missing, screen.right() - frameGeometry().right())), y());
    chart->move(qMax(screen.left() + frame, leftOfCommands()), chart->y());
}

// Asks for subject 1 or 2 of the paired chart until a registered code is
// given; false when the question is left empty.
bool FrmkLID::askPairedSubject(int which)
{
    for (;;) {
        QString code;
        const QString label = which == 1 ? QStringLiteral(" آزمودني1 ") : QStringLiteral(" آزمودني2 ");
        if (!Prompts::input(this, AskTitle, label, &code) || code.isEmpty()) {
            ShowNotice(this,
                which == 1 ? QStringLiteral("شما بايد شماره آزمودني 1 مورد نظر را وارد كنيد")
                           : QStringLiteral("شما بايد شماره آزمودني مورد نظر را وارد كنيد"));
            return false;
        }
        settle(m_adodc4);
        code = CodeLookup::filter(*m_adodc4, code);
        if (code.isEmpty()) {
            ShowNotice(this, NotFound);
            continue;
        }
        selectAnswers(code);
        const QString list = unansweredList();
        if (!list.isEmpty())
            Prompts::message(this, QMessageBox::Warning, QStringLiteral("آزمودني %1").arg(which),
                QStringLiteral("شما به سوالات زير که مربوط به 187 مقياسهاي باليني و اعتباري مي باشد پاسخ "
                               "نداده ايد و بايد به تمام سوالات پاسخ دهيد")
                    + QStringLiteral("\n\n") + list);
        command2Click();
        return true;
    }
}

void FrmkLID::command10Click()
{
    const char *labels[] = { "LblA", "LblB", "LblC", "LblD", "LblE" };
    if (!askPairedSubject(1))
        return;
    QWidget *chart = m_chartFactory ? m_chartFactory(QStringLiteral("Frm4")) : nullptr;
    if (chart) {
        fillSubject(chart, { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9 });
        for (int k = 0; k < Factor::Count; ++k)
            setControlText(chart, QStringLiteral("Text2(%1)").arg(k), m_txthir[k]->text());
        for (int i = 0; i < 5; ++i)
            setControlText(chart, QStringLiteral("%1(0)").arg(QLatin1String(labels[i])), m_txthir[39 - i]->text());
    }
    if (!askPairedSubject(2))
        return;
    if (!chart)
        return;
    fillSubject(chart, { 17, 16, 15, 14, 13, 12, 11 });
    for (int k = 0; k < Factor::Count; ++k)
        setControlText(chart, QStringLiteral("Text2(%1)").arg(31 - k), m_txthir[k]->text());
    for (int i = 0; i < 5; ++i)
        setControlText(chart, QStringLiteral("%1(1)").arg(QLatin1String(labels[i])), m_txthir[39 - i]->text());
    placeChart(chart);
    chart->show();
    chart->raise();
    chart->activateWindow();
}

void FrmkLID::command3Click()
{
    // The answers cannot be edited here, but their row is written too.
    QStringList errors;
    for (RecordSet *rs : { m_adodc3, m_adodc4 })
        if (rs->hasCurrent() && !rs->update())
            errors << rs->lastError();
    if (!errors.isEmpty())
        Prompts::message(this, QMessageBox::Critical, QStringLiteral("پيام"),
            QStringLiteral("تغييرات ذخيره نشد. فايل داده ها را نمي توان نوشت؛ شايد در دست برنامه ديگري "
                           "است يا جاي خالي ديسک تمام شده است.")
                + QStringLiteral("\n\n") + errors.join(QLatin1Char('\n')));
}

void FrmkLID::command6Click()
{
    if (m_text5->text().isEmpty()) {
        ShowNotice(this,
            QStringLiteral("ابتدا روي جستجو کليک کرده سپس کد آزمودني را وارد کنيد بعد روي پرينت کليک کنيد "), 2000);
        return;
    }
    if (m_printHandler)
        m_printHandler(this);
}

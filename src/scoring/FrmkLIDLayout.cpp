// Controls of the scoring window and their bindings.
#include "app/CaptionLabel.h"
#include "app/FieldBinder.h"
#include "scoring/FrmkLID.h"
#include "scoring/ScoringKey.h"
#include "scoring/SecondOrderFactor.h"
#include "store/Fonts.h"
#include "store/RecordSet.h"
#include "store/Schema.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace
{

// Captions are kept as the program has always written them (the colon
// first); drawn left to right they read correctly with the colon after
// the word.
QLabel *caption(const QString &text, QWidget *parent, int pointSize = 10)
{
    // Every caption uses the same bold Nazanin face; only the point size changes.
    auto *l = new CaptionLabel(text, parent);
    l->setFont(Fonts::nazanin(pointSize, true));
    return l;
}

QLabel *centred(const QString &text, QWidget *parent, int pointSize)
{
    auto *l = new QLabel(text, parent);
    l->setFont(Fonts::nazanin(pointSize, true));
    l->setAlignment(Qt::AlignCenter);
    return l;
}

QGroupBox *frame(const QString &name, const QString &title, QWidget *parent)
{
    // Hidden frames keep their space in the layout, so hiding the result frames does not move or
    // stretch the controls beside them.
    auto *g = new QGroupBox(title, parent);
    g->setObjectName(name);
    g->setFont(Fonts::nazanin(10, true));
    QSizePolicy sp = g->sizePolicy();
    sp.setRetainSizeWhenHidden(true);
    g->setSizePolicy(sp);
    return g;
}

} // namespace

// A box is found by its object name, which is the name other windows look it up by. When locked is
// true it is read-only for the user but can still be filled from code.
QLineEdit *FrmkLID::box(const QString &name, bool locked)
{
    auto *e = new QLineEdit(this);
    e->setObjectName(name);
    e->setReadOnly(locked);
    e->setFont(Fonts::nazanin(10, true));
    e->setAlignment(Qt::AlignCenter);
    return e;
}

void FrmkLID::buildUi()
{
    // The vectors are sized before the builders run, because the builders store each box at a
    // fixed index. m_txt3 gets one extra entry so that item n sits at index n and index 0 stays
    // null. Text3 and Txthir indexes that no builder fills also stay null.
    m_text3.resize(27);
    m_txt3.resize(Schema::ItemCount + 1);
    m_txthir.resize(40);

    auto *main = new QHBoxLayout(this);
    main->setContentsMargins(4, 4, 4, 4);
    main->setSpacing(4);

    // Right to left: the commands and the second-order scores first.
    auto *side = new QVBoxLayout;
    side->addWidget(buildCommandFrame());
    // With stretch 1 the second-order frame takes the spare height of the side column, and the
    // command frame keeps its natural size.
    side->addWidget(buildSecondOrderFrame(), 1);
    main->addLayout(side);

    auto *body = new QVBoxLayout;
    body->setSpacing(2);
    body->addWidget(buildSubjectFrame());
    body->addWidget(buildAnswerFrame(), 1);
    auto *stens = new QHBoxLayout;
    // The Iranian stens fill Txthir from index 0 in factor order. The foreign stens start at index
    // 16 in reverse order, and the second-order scores take 32 to 39.
    stens->addWidget(buildStenFrame(QStringLiteral("Frame1"), QStringLiteral("هنجار ايراني"), 0, false));
    stens->addWidget(buildStenFrame(QStringLiteral("Frame2"), QStringLiteral("هنجار خارجي"), 16, true));
    body->addLayout(stens);
    main->addLayout(body, 1);

    // Outside the visible area: the second code box the chart commands read,
    // the clinic's address and name, and the computed flag.
    m_text3[16] = box(QStringLiteral("Text3(16)"), true);
    m_text3[25] = box(QStringLiteral("Text3(25)"), true);
    m_text3[26] = box(QStringLiteral("Text3(26)"), true);
    m_text5 = box(QStringLiteral("Text5"), true);
    // These four boxes are hidden and placed in no layout. They stay children of the window, so
    // lookups by name and the field bindings still reach them.
    for (QLineEdit *e : { m_text3[16], m_text3[25], m_text3[26], m_text5 })
        e->hide();
}

QGroupBox *FrmkLID::buildSubjectFrame()
{
    QGroupBox *g = frame(QStringLiteral("Frame5"), QStringLiteral("مشخصات"), this);
    auto *grid = new QGridLayout(g);
    grid->setContentsMargins(6, 2, 6, 4);
    grid->setHorizontalSpacing(4);
    grid->setVerticalSpacing(3);

    auto combo = [this](const QString &name, const QStringList &items) {
        auto *c = new QComboBox(this);
        c->setObjectName(name);
        c->setFont(Fonts::nazanin(10, true));
        c->addItems(items);
        // Index -1 starts each combo with nothing selected, so an empty field does not show its
        // first item.
        c->setCurrentIndex(-1);
        return c;
    };
    // The code box is read-only, while the other details are editable so that Command3 can save
    // changes to them.
    m_text3[0] = box(QStringLiteral("Text3(0)"), true);
    m_text3[17] = box(QStringLiteral("Text3(17)"), false);
    m_text3[18] = box(QStringLiteral("Text3(18)"), false);
    m_combo2 = combo(QStringLiteral("Combo2"), { SecondOrder::Male, SecondOrder::Female });
    m_text3[20] = box(QStringLiteral("Text3(20)"), false);
    m_text3[20]->setMaxLength(3);
    m_combo1 = combo(QStringLiteral("Combo1"), { "مجرد", "متأهل", "مطلقه", "بيوه" });
    m_text3[22] = box(QStringLiteral("Text3(22)"), false);
    m_text3[23] = box(QStringLiteral("Text3(23)"), false);
    m_text3[24] = box(QStringLiteral("Text3(24)"), false);
    m_combo3 = combo(QStringLiteral("Combo3"), { "A", "B", "C", "D", "E", "F", "G" });

    const QList<QPair<QString, QWidget *>> fields {
        { ":کدآزمودني", m_text3[0] },
        { ":نام", m_text3[17] },
        { ":نام خانوادگي", m_text3[18] },
        { ":جنس", m_combo2 },
        { ":سن", m_text3[20] },
        { " :تاهل", m_combo1 },
        { ":تحصيلات", m_text3[22] },
        { " :تاريخ", m_text3[23] },
        { ":ساعت", m_text3[24] },
        { " :گروه", m_combo3 },
    };
    for (int i = 0; i < fields.size(); ++i) {
        // Four fields go to a row, each as a caption column followed by an editor column. For
        // example field 5 lands in row 1, caption in column 2 and editor in column 3, and field 9
        // lands in row 2, columns 2 and 3.
        const int row = i / 4, col = (i % 4) * 2;
        grid->addWidget(caption(fields[i].first, g), row, col);
        grid->addWidget(fields[i].second, row, col + 1);
    }
    // Only the editor columns (1, 3, 5, 7) stretch, so the captions keep their width.
    for (int c = 1; c < 8; c += 2)
        grid->setColumnStretch(c, 1);

    auto *save = new QPushButton(QStringLiteral("ذخيره تغييرات"), g);
    save->setObjectName(QStringLiteral("Command3"));
    save->setFont(Fonts::nazanin(10, true));
    connect(save, &QPushButton::clicked, this, &FrmkLID::command3Click);
    // The save button fills row 2 from column 5 across three columns, after the last two fields,
    // which use columns 0 to 3.
    grid->addWidget(save, 2, 5, 1, 3);
    return g;
}

QGroupBox *FrmkLID::buildAnswerFrame()
{
    QGroupBox *g = frame(QStringLiteral("Frame3"), QStringLiteral(" نمره خام"), this);
    auto *v = new QVBoxLayout(g);
    v->setContentsMargins(6, 0, 6, 2);
    v->setSpacing(2);

    // The answers, twelve items to a row, each with its number.
    auto *grid = new QGridLayout;
    grid->setHorizontalSpacing(1);
    grid->setVerticalSpacing(0);
    constexpr int PerRow = 12;
    for (int n = 1; n <= Schema::ItemCount; ++n) {
        // Each item uses a number label column and a box column. For example item 13 starts row 1
        // at column 0, and item 25 starts row 2.
        const int row = (n - 1) / PerRow, col = ((n - 1) % PerRow) * 2;
        QLabel *num = centred(QString::number(n), g, 7);
        num->setFixedWidth(20);
        QLineEdit *e = box(QStringLiteral("Txt3(%1)").arg(n), true);
        e->setFont(Fonts::nazanin(8, true));
        // The fixed 18 by 16 size, with no margins or padding, leaves room for one answer
        // character in each box.
        e->setFixedSize(18, 16);
        e->setTextMargins(0, 0, 0, 0);
        e->setStyleSheet(QStringLiteral("padding: 0px;"));
        e->setToolTip(QStringLiteral("سوال %1").arg(n));
        m_txt3[n] = e;
        grid->addWidget(num, row, col);
        grid->addWidget(e, row, col + 1);
    }
    v->addLayout(grid);

    // The raw scores under their factor letters.
    auto *raws = new QGridLayout;
    raws->setHorizontalSpacing(2);
    raws->setVerticalSpacing(0);
    for (int f = 0; f < Factor::Count; ++f) {
        raws->addWidget(centred(Factor::name(f), g, 9), 0, f);
        // The raw boxes are editable and go into m_raw in factor order, so typed raw scores can be
        // turned into stens without recomputing from the answers.
        QLineEdit *e = box(QStringLiteral("Text") + Factor::name(f), false);
        e->setFixedHeight(20);
        m_raw << e;
        raws->addWidget(e, 1, f);
    }
    v->addLayout(raws);

    auto *count = new QHBoxLayout;
    auto *countCaption = new QLabel(QStringLiteral("تعداد سوالات بي پاسخ:"), g);
    countCaption->setFont(Fonts::nazanin(9, true));
    count->addWidget(countCaption);
    m_labelno = new QLabel(QStringLiteral("0"), g);
    m_labelno->setObjectName(QStringLiteral("Labelno"));
    m_labelno->setFont(Fonts::nazanin(10, true));
    count->addWidget(m_labelno);
    count->addStretch(1);
    v->addLayout(count);

    // Command2 and Command11 are created hidden and placed in no layout. They exist only as named
    // children with their slots connected.
    auto *compute = new QPushButton(QStringLiteral("محاسبه"), g);
    compute->setObjectName(QStringLiteral("Command2"));
    compute->hide();
    connect(compute, &QPushButton::clicked, this, &FrmkLID::command2Click);
    auto *norms = new QPushButton(QStringLiteral("محاسبه هنجارها"), g);
    norms->setObjectName(QStringLiteral("Command11"));
    norms->hide();
    connect(norms, &QPushButton::clicked, this, &FrmkLID::command11Click);
    return g;
}

QGroupBox *FrmkLID::buildStenFrame(const QString &name, const QString &title, int firstIndex, bool reversed)
{
    QGroupBox *g = frame(name, title, this);
    auto *grid = new QGridLayout(g);
    grid->setContentsMargins(6, 0, 6, 4);
    grid->setHorizontalSpacing(2);
    grid->setVerticalSpacing(0);
    // Two rows of eight in factor order; the foreign stens are stored from
    // Q4 down to A.
    for (int f = 0; f < Factor::Count; ++f) {
        // When reversed, factor f is stored at firstIndex + Count - 1 - f, so factor 0 gets the
        // highest index of the block and the last factor gets firstIndex.
        const int index = reversed ? firstIndex + Factor::Count - 1 - f : firstIndex + f;
        // Labels go on even rows and boxes on the row below them. For example factor 9 has its
        // letter in row 2, column 1, and its box in row 3.
        const int row = (f / 8) * 2, col = f % 8;
        grid->addWidget(centred(Factor::name(f), g, 9), row, col);
        QLineEdit *e = box(QStringLiteral("Txthir(%1)").arg(index), true);
        e->setFixedHeight(20);
        m_txthir[index] = e;
        grid->addWidget(e, row + 1, col);
    }
    return g;
}

QGroupBox *FrmkLID::buildSecondOrderFrame()
{
    QGroupBox *g = frame(QStringLiteral("Frame6"), QStringLiteral("عوامل مرتبه دوم"), this);
    auto *grid = new QGridLayout(g);
    grid->setContentsMargins(6, 2, 6, 4);
    grid->setVerticalSpacing(2);
    auto *men = new QLabel(QStringLiteral("مردان"), g);
    men->setFont(Fonts::nazanin(10, true));
    grid->addWidget(men, 0, 0);
    m_sexCaption = new QLabel(QStringLiteral("عوامل"), g);
    m_sexCaption->setObjectName(QStringLiteral("SkinLabel21(65)"));
    m_sexCaption->setFont(Fonts::nazanin(11, true));
    m_sexCaption->setAlignment(Qt::AlignCenter);
    grid->addWidget(m_sexCaption, 0, 1);
    // Captions SkinLabel21(56..63) over Txthir(32..39): from Creativity up to
    // Extraversion; shown with Extraversion first.
    for (int i = 0; i < SecondOrder::Count; ++i) {
        // Second-order factor i is stored at Txthir(39 - i), and its caption is named
        // SkinLabel21(index + 24). For example i = 0 gives Txthir(39) with SkinLabel21(63).
        const int index = 39 - i; // Extraversion is Txthir(39)
        auto *l = new QLabel(SecondOrder::caption(SecondOrderFactor(i)), g);
        l->setObjectName(QStringLiteral("SkinLabel21(%1)").arg(index + 24));
        l->setFont(Fonts::nazanin(10, true));
        QLineEdit *e = box(QStringLiteral("Txthir(%1)").arg(index), true);
        e->setFixedSize(40, 22);
        m_txthir[index] = e;
        grid->addWidget(l, i + 1, 0);
        grid->addWidget(e, i + 1, 1);
    }
    // An empty stretching row after the last score keeps the rows packed at the top of the frame.
    grid->setRowStretch(SecondOrder::Count + 1, 1);
    return g;
}

QGroupBox *FrmkLID::buildCommandFrame()
{
    auto *g = new QGroupBox(this);
    g->setObjectName(QStringLiteral("Frame4"));
    auto *v = new QVBoxLayout(g);
    v->setContentsMargins(6, 6, 6, 6);
    v->setSpacing(4);
    // A null slot means add connects nothing, which the exit button uses to connect to close
    // instead.
    auto add = [this, g, v](const QString &name, const QString &text, bool enabled, void (FrmkLID::*slot)()) {
        auto *b = new QPushButton(text, g);
        b->setObjectName(name);
        b->setFont(Fonts::nazanin(10, true));
        b->setMinimumHeight(26);
        b->setEnabled(enabled);
        if (slot)
            connect(b, &QPushButton::clicked, this, slot);
        v->addWidget(b);
        return b;
    };
    add(QStringLiteral("Command5"), QStringLiteral("انتخاب آزمودني"), true, &FrmkLID::command5Click);
    // The four chart buttons are made directly because they connect to lambdas rather than member
    // slots. They start disabled.
    QPushButton *c1 = new QPushButton(QStringLiteral("نمودار با هنجار ايراني1"), g);
    QPushButton *c7 = new QPushButton(QStringLiteral("نمودار با هنجار خارجي1"), g);
    QPushButton *c8 = new QPushButton(QStringLiteral("نمودار با هنجار ايراني2"), g);
    QPushButton *c9 = new QPushButton(QStringLiteral("نمودار با هنجار خارجي2"), g);
    const QList<QPair<QPushButton *, QString>> charts { { c1, "Command1" }, { c7, "Command7" }, { c8, "Command8" },
        { c9, "Command9" } };
    for (const auto &c : charts) {
        c.first->setObjectName(c.second);
        c.first->setFont(Fonts::nazanin(10, true));
        c.first->setMinimumHeight(26);
        c.first->setEnabled(false);
        v->addWidget(c.first);
    }
    // Command1 and Command7 draw Frm2 without the second-order scores; Command8 and Command9 draw
    // frm3 with them.
    connect(c1, &QPushButton::clicked, this, [this] { showChart(QStringLiteral("Frm2"), NormSet::Iranian, false); });
    connect(c7, &QPushButton::clicked, this, [this] { showChart(QStringLiteral("Frm2"), NormSet::Foreign, false); });
    connect(c8, &QPushButton::clicked, this, [this] { showChart(QStringLiteral("frm3"), NormSet::Iranian, true); });
    connect(c9, &QPushButton::clicked, this, [this] { showChart(QStringLiteral("frm3"), NormSet::Foreign, true); });
    add(QStringLiteral("Command10"), QStringLiteral("نمودار زوجي"), true, &FrmkLID::command10Click);
    QPushButton *print = add(QStringLiteral("Command6"), QStringLiteral("پرينت"), false, &FrmkLID::command6Click);
    QPushButton *exit = add(QStringLiteral("Command4"), QStringLiteral(" خروج"), true, nullptr);
    // Closing goes through closeEvent, so Exit and Escape both end the same way as closing the
    // window.
    connect(exit, &QPushButton::clicked, this, &QWidget::close);
    exit->setShortcut(QKeySequence(Qt::Key_Escape));
    // This order matches the field's comment: Command1, Command6 (print), Command7, Command8,
    // Command9.
    m_resultButtons = { c1, print, c7, c8, c9 };
    return g;
}

void FrmkLID::bindFields()
{
    // Text3(0) and Text3(16) are both bound to Code, so the hidden box that the chart commands
    // read always holds the current subject's code.
    static const QList<QPair<int, const char *>> subject {
        { 0, "Code" },
        { 16, "Code" },
        { 17, "FName" },
        { 18, "LName" },
        { 20, "Sen" },
        { 22, "Tahsil" },
        { 23, "Date" },
        { 24, "Time" },
    };
    for (const auto &f : subject)
        m_binder->bind(m_text3[f.first], m_adodc4, QString::fromLatin1(f.second));
    m_binder->bind(m_combo2, m_adodc4, QStringLiteral("Jens"));
    m_binder->bind(m_combo1, m_adodc4, QStringLiteral("Taahol"));
    m_binder->bind(m_combo3, m_adodc4, QStringLiteral("Group"));
    // The clinic's address and name come from the Theme record set, not from the subject's record.
    m_binder->bind(m_text3[25], m_adodc1, QStringLiteral("Adress"));
    m_binder->bind(m_text3[26], m_adodc1, QStringLiteral("Name"));
    for (int n = 1; n <= Schema::ItemCount; ++n) {
        const Schema::ItemPlace place = Schema::itemPlace(n);
        // Each item box is bound to the column Schema gives for that item, in Answer or Answer2.
        m_binder->bind(m_txt3[n], place.table == Schema::Answer ? m_adodc2 : m_adodc3, place.column);
    }
}

/*
 * Runs the modal import: the user picks a file through m_chooseFile, load asks
 * ItemTextImport::prepare for a Plan and shows either its problems or the questions that would
 * change, and import hands that same m_plan to ItemTextImport::apply. Because m_plan is kept
 * between the two calls, import writes exactly what the last load showed. m_imported becomes true
 * only after apply succeeds, and run returns it once exec ends.
 */
#include "app/ItemImportDialog.h"

#include "app/ApplyWindowSkin.h"
#include "app/Prompts.h"
#include "store/Fonts.h"
#include "store/Schema.h"
#include "store/Twips.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QStandardPaths>

ItemImportDialog::ItemImportDialog(QWidget *parent)
    : QDialog(parent)
    , m_chooseFile([](QWidget *owner) {
        return QFileDialog::getOpenFileName(owner, QStringLiteral("فايل متن سوالات"),
            QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation),
            QStringLiteral("کارپوشه يا CSV (*.xlsx *.xls *.csv);;xlsx (*.xlsx);;xls (*.xls);;CSV (*.csv)"));
    })
{
    setObjectName(QStringLiteral("FrmItemImport"));
    setWindowTitle(QStringLiteral("ورود متن سوالات از فايل"));
    setLayoutDirection(Qt::RightToLeft);
    // All geometry is given in twips and turned into pixels by Twips; every rectangle below lies
    // within the fixed 7200 by 5400 twips of the window.
    setFixedSize(Twips::toPx(7200), Twips::toPx(5400));
    const QFont font = Fonts::nazanin(12, true);

    auto *help = new QLabel(QStringLiteral("يک کارپوشه اكسل يا فايل CSV (UTF-8) با ستونهاي id, QUS, A, B, C که هر "
                                           "%1 سوال را يک بار دارد.")
                                .arg(Schema::ItemCount),
        this);
    help->setObjectName(QStringLiteral("LblHelp"));
    help->setFont(Fonts::nazanin(11, false));
    help->setWordWrap(true);
    help->setAlignment(Qt::AlignTop | Qt::AlignRight | Qt::AlignAbsolute);
    help->setGeometry(Twips::rect(120, 120, 6960, 600));

    m_choose = new QPushButton(QStringLiteral("انتخاب فايل ..."), this);
    m_choose->setObjectName(QStringLiteral("CmdChoose"));
    m_choose->setGeometry(Twips::rect(5040, 780, 2040, 480));
    m_file = new QLabel(this);
    m_file->setObjectName(QStringLiteral("LblFile"));
    m_file->setFrameShape(QFrame::StyledPanel);
    m_file->setGeometry(Twips::rect(120, 780, 4800, 480));
    m_file->setAlignment(Qt::AlignVCenter | Qt::AlignLeft | Qt::AlignAbsolute);
    // Plain text, so a path is shown literally and never read as markup.
    m_file->setTextFormat(Qt::PlainText);

    m_preview = new QLabel(this);
    m_preview->setObjectName(QStringLiteral("LblPreview"));
    m_preview->setTextFormat(Qt::PlainText);
    m_preview->setWordWrap(true);
    m_preview->setAlignment(Qt::AlignVCenter | Qt::AlignRight | Qt::AlignAbsolute);
    m_preview->setGeometry(Twips::rect(120, 1380, 6960, 540));
    m_problems = new QListWidget(this);
    m_problems->setObjectName(QStringLiteral("LstDetails"));
    m_problems->setFont(Fonts::nazanin(11, false));
    m_problems->setGeometry(Twips::rect(120, 1980, 6960, 2520));

    m_import = new QPushButton(QStringLiteral("وارد کردن"), this);
    m_import->setObjectName(QStringLiteral("CmdImport"));
    m_import->setGeometry(Twips::rect(3720, 4680, 1800, 540));
    m_cancel = new QPushButton(QStringLiteral("انصراف"), this);
    m_cancel->setObjectName(QStringLiteral("CmdCancel"));
    m_cancel->setGeometry(Twips::rect(1680, 4680, 1800, 540));
    for (QWidget *w : { static_cast<QWidget *>(m_choose), static_cast<QWidget *>(m_preview),
             static_cast<QWidget *>(m_import), static_cast<QWidget *>(m_cancel) })
        w->setFont(font);
    for (QPushButton *b : { m_choose, m_import, m_cancel })
        b->setAutoDefault(false);
    // Stays disabled until load finds an acceptable file that changes at least one item.
    m_import->setEnabled(false);
    connect(m_choose, &QPushButton::clicked, this, &ItemImportDialog::chooseFile);
    connect(m_import, &QPushButton::clicked, this, &ItemImportDialog::import);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    ApplyWindowSkin(this);
}

bool ItemImportDialog::run(QWidget *parent)
{
    ItemImportDialog dialog(parent);
    // The result of exec is ignored: Cancel, Esc and a failed import all leave imported() false,
    // and only a successful import sets it.
    dialog.exec();
    return dialog.imported();
}

void ItemImportDialog::chooseFile()
{
    const QString path = m_chooseFile(this);
    // An empty path means the user cancelled; the previous file, plan and preview stay as they
    // were.
    if (!path.isEmpty())
        load(path);
}

void ItemImportDialog::load(const QString &path)
{
    m_file->setText(QDir::toNativeSeparators(path));
    m_plan = ItemTextImport::prepare(path);
    // Each load starts the list afresh, so it shows only the problems or changes of the newest
    // file.
    m_problems->clear();
    if (!m_plan.acceptable()) {
        m_preview->setText(QStringLiteral("اين فايل پذيرفته نمي شود:"));
        m_problems->addItems(m_plan.problems);
        m_import->setEnabled(false);
        return;
    }
    if (m_plan.changed.isEmpty()) {
        m_preview->setText(QStringLiteral("متن هيچ سوالي تغيير نمي کند."));
        m_import->setEnabled(false);
        return;
    }
    m_preview->setText(
        QStringLiteral("متن %1 سوال از %2 سوال تغيير مي کند:").arg(m_plan.changed.size()).arg(Schema::ItemCount));
    // Plan items are ordered by item number from 1, so item id sits at index id - 1; for example
    // item 5 is shown from items[4].
    for (int id : std::as_const(m_plan.changed))
        m_problems->addItem(QStringLiteral("%1. %2").arg(id).arg(m_plan.items[id - 1].question));
    m_import->setEnabled(true);
}

bool ItemImportDialog::import()
{
    // Repeats the enabling rule, so a direct call without the button does nothing for a plan that
    // was refused or changes nothing.
    if (!m_plan.acceptable() || m_plan.changed.isEmpty())
        return false;
    QString error;
    if (!ItemTextImport::apply(m_plan, &error)) {
        Prompts::message(this, QMessageBox::Critical, QStringLiteral("پيام"),
            QStringLiteral("متن سوالات وارد نشد و هيچ سوالي تغيير نکرد.\n") + error);
        // After a failed write the dialog stays open with the same plan, and imported() stays
        // false.
        return false;
    }
    m_imported = true;
    // ShowNotice returns only once the notice has closed, so accept follows it.
    ShowNotice(this, QStringLiteral("متن %1 سوال وارد شد").arg(m_plan.changed.size()));
    accept();
    return true;
}

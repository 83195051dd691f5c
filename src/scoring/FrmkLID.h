#pragma once

#include "scoring/NormSet.h"

#include <QPointer>
#include <QVector>
#include <QWidget>
#include <functional>

class FieldBinder;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class RecordSet;
struct FactorScores;

// The scoring window "کليد گذاري": selects a subject by code, shows the
// record and the answers, lists unanswered items, computes raw scores,
// stens under both norm sets and the second-order scores into its boxes,
// and fills the chart windows from them.
//
// Its controls carry the names other windows look them up by (Text3(0),
// Text3(23), Txthir(0) ... ).  The window deletes itself when closed; it
// shows mainWindow again, if given, and emits closed().
class FrmkLID : public QWidget
{
    Q_OBJECT
public:
    explicit FrmkLID(QWidget *mainWindow = nullptr, QWidget *parent = nullptr);
    ~FrmkLID() override;

    // Gives the chart windows by name ("Frm2", "frm3", "Frm4"), the same
    // window every time.  Without a factory the chart commands stop after
    // their checks.
    void setChartWindowFactory(std::function<QWidget *(const QString &name)> factory);
    // Run by "پرينت" once a subject has been computed; by default it opens
    // the scoring sheet in the print preview.
    void setPrintHandler(std::function<void(FrmkLID *)> handler);

signals:
    void closed();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    // Building the controls (FrmkLIDLayout.cpp).
    void buildUi();
    QGroupBox *buildSubjectFrame();
    QGroupBox *buildAnswerFrame();
    QGroupBox *buildStenFrame(const QString &name, const QString &caption, int firstIndex, bool reversed);
    QGroupBox *buildSecondOrderFrame();
    QGroupBox *buildCommandFrame();
    QLineEdit *box(const QString &name, bool locked);
    void bindFields();

    // Commands.
    void command5Click(); // select a subject
    void command2Click(); // compute everything
    void command11Click(); // stens and second-order scores from the raw boxes
    void command3Click(); // save the subject's details
    void command6Click(); // print
    void command10Click(); // paired chart
    void showChart(const QString &windowName, NormSet set, bool withSecondOrder);
    void placeChart(QWidget *chart);
    void combo2Changed();

    bool askPairedSubject(int which);
    void selectAnswers(const QString &code);
    QString unansweredList();
    void writeScores(const FactorScores &scores, bool withRaw);
    void fillSubject(QWidget *chart, const QVector<int> &labelIndexes);
    void setResultsShown(bool shown);
    static void settle(RecordSet *rs);

    QPointer<QWidget> m_mainWindow;
    std::function<QWidget *(const QString &)> m_chartFactory;
    std::function<void(FrmkLID *)> m_printHandler;

    RecordSet *m_adodc1; // Theme
    RecordSet *m_adodc2; // Answer
    RecordSet *m_adodc3; // Answer2
    RecordSet *m_adodc4; // IDE
    RecordSet *m_adodc5; // TafSave
    FieldBinder *m_binder;

    QVector<QLineEdit *> m_text3; // Text3(0..26), null where there is none
    QVector<QLineEdit *> m_txt3; // Txt3(1..187) at index 1..187
    QVector<QLineEdit *> m_raw; // TextA .. TextQ4
    QVector<QLineEdit *> m_txthir; // Txthir(0..39)
    QComboBox *m_combo1 = nullptr; // marital status
    QComboBox *m_combo2 = nullptr; // sex
    QComboBox *m_combo3 = nullptr; // group
    QLabel *m_labelno = nullptr;
    QLabel *m_sexCaption = nullptr; // SkinLabel21(65)
    QLineEdit *m_text5 = nullptr;
    QVector<QGroupBox *> m_resultFrames; // Frame1, Frame2, Frame3, Frame5, Frame6
    QVector<QPushButton *> m_resultButtons; // Command1, 6, 7, 8, 9
};

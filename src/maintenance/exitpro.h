#pragma once

#include <QWidget>
#include <functional>

class QCheckBox;
class QLabel;
class QTimer;

// The exit window, shown when the main window is left: borderless, its
// background (a title bar and the question) drawn here, with the check box
// "make a backup" and two picture buttons.  Confirming ends the program, or
// with the box ticked opens the backup window; cancelling brings back a
// freshly loaded main window, and so does the "×" of its drawn title bar.
// Esc confirms.
class exitpro : public QWidget
{
    Q_OBJECT
public:
    using MainWindowFactory = std::function<void()>;

    explicit exitpro(MainWindowFactory showMainWindow, QWidget *parent = nullptr);

    void confirm();
    void cancel();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void showNormalPictures();
    QLabel *picture(const char *name, const QPixmap &pixmap, const QRect &place);

    MainWindowFactory m_showMainWindow;
    QCheckBox *m_check; // Check1
    QLabel *m_k1, *m_k2, *m_c1, *m_c2;
    QTimer *m_timer1, *m_timer2, *m_timer3;
};

#pragma once
#include <QFrame>

class QCheckBox;
class QHBoxLayout;
class QLabel;
class QRadioButton;
class QToolButton;
class QVBoxLayout;

// The incoming-call frame: caller picture and name, the choice between "Host
// Station" and "Field Reporter", "Auto Reconnect", "Accept" and "Reject". The
// console keeps one for its whole life as the holder of the incoming-call choices;
// the start-up wiring connects its buttons to the main window.
class AcceptanceFrame : public QFrame
{
public:
    AcceptanceFrame();
    ~AcceptanceFrame() override;

    QToolButton *AcceptButton() const { return m_pAcceptButton; }
    QToolButton *RejectButton() const { return m_pRejectButton; }
    QRadioButton *HostStationChoice() const { return m_pHostStation; }
    QRadioButton *FieldReporterChoice() const { return m_pFieldReporter; }
    QCheckBox *AutoReconnectBox() const { return m_pAutoReconnect; }
    QLabel *NameLabel() const { return m_pNameLabel; }
    QLabel *PictureLabel() const { return m_pPictureLabel; }

    // Not called by the console: shows the caller's picture and "<name> calling".
    void ShowCaller(const QString &name, const QString &imagePath);

protected:
    void enterEvent(QEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    QLabel *m_pNameLabel = nullptr;
    QLabel *m_pPictureLabel = nullptr;
    QVBoxLayout *m_pMainLayout = nullptr;
    QVBoxLayout *m_pOptionsLayout = nullptr;
    QHBoxLayout *m_pButtonRow = nullptr;
    QHBoxLayout *m_pPictureRow = nullptr;
    QHBoxLayout *m_pNameRow = nullptr;
    QToolButton *m_pAcceptButton = nullptr;
    QToolButton *m_pRejectButton = nullptr;
    QRadioButton *m_pHostStation = nullptr;
    QRadioButton *m_pFieldReporter = nullptr;
    QCheckBox *m_pAutoReconnect = nullptr;
};

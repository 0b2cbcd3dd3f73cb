#pragma once
#include <QFrame>

class CVUMeter;
class QComboBox;
class QHBoxLayout;
class QLabel;
class QMenu;
class QRadioButton;
class QSlider;
class QTimer;
class QToolButton;
class QVBoxLayout;

// One participant of a call page: an 80 x 165 tile with picture, name, status,
// talkback, speaker, volume, end-call, level meter, "On Air", two codec boxes,
// an on-speaker choice and a context menu. The call page fills and wires the
// parts it hands out; the tile itself only opens its menu on the right button.
class ConferenceParticipantWidget : public QFrame
{
public:
    explicit ConferenceParticipantWidget(QWidget* parent);
    ~ConferenceParticipantWidget() override;

    QLabel* GetPictureLabel() const { return m_pPictureLabel; }
    QLabel* GetNameLabel() const { return m_pNameLabel; }
    QLabel* GetStatusLabel() const { return m_pStatusLabel; }
    QLabel* GetAuxWidget() const { return m_pOnAirLabel; }
    QToolButton* GetSpeakerButton() const { return m_pSpeakerButton; }
    QToolButton* GetEndCallButton() const { return m_pEndCallButton; }
    QToolButton* GetTalkbackButton() const { return m_pTalkbackButton; }
    QSlider* GetVolumeSlider() const { return m_pVolumeSlider; }
    QComboBox* GetIncomingCodecCombo() const { return m_pIncomingCodecCombo; }
    QComboBox* GetSecondCodecCombo() const { return m_pSecondCodecCombo; }
    QRadioButton* GetOnSpeakerRadio() const { return m_pOnSpeakerRadio; }
    QMenu* GetMenu() const { return m_pMenu; }
    CVUMeter* GetVUMeter() const { return m_pVUMeter; }
    QTimer* GetTimer() const { return m_pTimer; }

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    QFrame* m_pTopFrame = nullptr;
    QLabel* m_pPictureLabel = nullptr;
    QLabel* m_pNameLabel = nullptr;
    QLabel* m_pStatusLabel = nullptr;
    QLabel* m_pOnAirLabel = nullptr;
    QToolButton* m_pSpeakerButton = nullptr;
    QToolButton* m_pEndCallButton = nullptr;
    QToolButton* m_pTalkbackButton = nullptr;
    QSlider* m_pVolumeSlider = nullptr;
    QComboBox* m_pIncomingCodecCombo = nullptr;
    QComboBox* m_pSecondCodecCombo = nullptr;
    QRadioButton* m_pOnSpeakerRadio = nullptr;
    QMenu* m_pMenu = nullptr;
    CVUMeter* m_pVUMeter = nullptr;
    QHBoxLayout* m_pTopRow = nullptr;
    QHBoxLayout* m_pLevelRow = nullptr;
    QHBoxLayout* m_pPictureRow = nullptr;
    QVBoxLayout* m_pColumn = nullptr;
    QTimer* m_pTimer = nullptr;   // the tile never starts one of its own
};

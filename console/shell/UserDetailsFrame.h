#pragma once
#include <QFrame>

class QLabel;

// Contact popup shown while the pointer rests on a contact picture: the picture
// and the name. It hides itself when the pointer leaves it.
class UserDetailsFrame : public QFrame
{
public:
    explicit UserDetailsFrame(QWidget* parent);
    ~UserDetailsFrame() override;

    QLabel* GetPictureLabel() const { return m_pPictureLabel; }
    QLabel* GetNameLabel() const { return m_pNameLabel; }

protected:
    void leaveEvent(QEvent* event) override;

private:
    QLabel* m_pPictureLabel = nullptr;
    QLabel* m_pNameLabel = nullptr;
};

#pragma once
#include <QDialog>

// A dialog holder: owns a parentless dialog with its generated form built on it;
// the widgets are the form's members. Deleting the holder deletes the dialog and
// every widget of the form.
template <class Form>
class FormHolder : public Form
{
public:
    FormHolder() : dialog(new QDialog(nullptr, Qt::WindowFlags())) { this->setupUi(dialog); }
    ~FormHolder() { TearDown(); }
    FormHolder(const FormHolder &) = delete;
    FormHolder &operator=(const FormHolder &) = delete;

    // Deletes the dialog and its form; harmless when called again.
    void TearDown()
    {
        delete dialog;
        dialog = nullptr;
    }

    QDialog *dialog = nullptr;
};

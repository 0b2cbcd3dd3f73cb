#include <QtTest>

#include "ChatKit.h"

#include "AcceptanceFrame.h"
#include "AccountForms.h"
#include "CallPage.h"
#include "Paths.h"
#include "ShownText.h"
#include "Timings.h"
#include "ViewState.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QListView>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QMutexLocker>
#include <QProgressBar>

// File offers: "Send File" and files dropped on a contact, a chat or a call open
// one waiting dialog and one worker per recipient, after the network check, the
// blank-file question and the file check; the dialog waits until it is ended.
class TstFileOffers : public QObject
{
    Q_OBJECT
    TestEnv env;
    std::unique_ptr<ChatBench> cb;

    QString file(const QString &name, qint64 size) const
    {
        const QString path = env.root() + "/" + name;
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly) || !f.resize(size))
            qFatal("cannot make %s", qPrintable(path));
        return path;
    }
    QString takeWav() const { return file("take.wav", 1536); }

    bool signIn(const QString &server)
    {
        cb = std::make_unique<ChatBench>();
        return cb->signInWith({{"Studio", "10.0.0.5"}, {"Booth", "10.0.0.6"}}, server);
    }
    void dropOnRow(const QString &name, const QList<QUrl> &urls) const
    {
        ChatBench::dropUrls(cb->rowOf(name).nameLabel, urls);
    }
    static FileTransferDialog *offer(int i) { return OutgoingTransferDialogs.value(i); }
    static SendFileThread *worker(int i) { return offer(i)->findChild<SendFileThread *>(); }

    // A call from the contact `name` answered through the incoming-call frame, as
    // host station or as field reporter, as a ringing call leaves the frame.
    void answer(const QString &name, bool asHost)
    {
        AcceptanceFrame *frame = g_MainForm.pAcceptanceFrame;
        cb->w->Calls.PendingIncomingKind = 1;
        cb->w->Calls.PendingCallerIndex = cb->row(name);
        frame->show();
        QTest::mouseClick(asHost ? frame->HostStationChoice() : frame->FieldReporterChoice(), Qt::LeftButton);
        QTest::mouseClick(frame->AcceptButton(), Qt::LeftButton);
    }
    static CallPage *shownCallPage()
    {
        CallPage *page = nullptr;
        const bool shown = WaitForStep([&page] {
            return (page = qobject_cast<CallPage *>(g_MainForm.phoneAreaStackWidget->currentWidget())) != nullptr;
        });
        return shown ? page : nullptr;
    }

private slots:
    void cleanup()
    {
        cb.reset();
        PhoneAreaView = 2;
    }

    // A dropped file's offer: waiting, the path as written (a file's name may
    // hold what a tag is made of), the size, only Cancel to press; its worker
    // holds the offer and has ended.
    void aWaitingOffer()
    {
        QVERIFY(signIn("Local Login"));
        const QString path = file("<b>Take R&D<!--.wav", 1536);
        dropOnRow("Studio", {QUrl::fromLocalFile(path)});
        QCOMPARE(SelectedRow, cb->row("Studio"));
        QCOMPARE(OutgoingTransferDialogs.size(), 1);
        FileTransferDialog *d = offer(0);
        QVERIFY(d->isVisible());
        QCOMPARE(d->parent(), cb->w);
        QCOMPARE(d->StatusLabel->text(), QString("Waiting for acceptance"));
        QCOMPARE(ShownText(d->FileLabel), path);
        QCOMPARE(d->SizeLabel->text(), QString("File Size : 1536 bytes."));
        QCOMPARE(d->ProgressBar->value(), -1);
        QVERIFY(d->CancelButton->isVisible() && d->CancelButton->text() == "Cancel");
        QVERIFY(!d->SaveButton->isVisible() && !d->AcceptButton->isVisible() && !d->OpenFileLocationButton->isVisible());
        QVERIFY(!d->CloseWhenDoneCheck->isChecked());
        QCOMPARE(d->TransferKey, "10.0.0.5$*@" + path);
        QCOMPARE(d->FileSize, qint64(1536));
        QTRY_VERIFY(worker(0)->isFinished());
        QCOMPARE(worker(0)->Recipient, QString("10.0.0.5"));
        QCOMPARE(worker(0)->FilePath, path);
        QCOMPARE(worker(0)->TransferNumber, QString("0"));
        QCOMPARE(worker(0)->AddressList, (QStringList{"", "10.0.0.5"}));
        QCOMPARE(worker(0)->FileSize, qint64(1536));

        // Ticking the box changes nothing.
        QTest::mouseClick(d->CloseWhenDoneCheck, Qt::LeftButton);
        QCOMPARE(OutgoingTransferDialogs.size(), 1);
        QCOMPARE(d->StatusLabel->text(), QString("Waiting for acceptance"));
    }

    // Cancel and the window's close button each end the offer: it leaves the
    // open offers and goes; another offer of the same file stays.
    void endingAnOffer_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("Cancel") << "cancel";
        QTest::newRow("close button") << "close";
    }
    void endingAnOffer()
    {
        QFETCH(QString, how);
        QVERIFY(signIn("Local Login"));
        const QUrl take = QUrl::fromLocalFile(takeWav());
        dropOnRow("Studio", {take});
        dropOnRow("Booth", {take});
        QCOMPARE(ChatBench::offers().size(), 2);
        QPointer<FileTransferDialog> second = offer(1);
        if (how == "cancel")
            QTest::mouseClick(second->CancelButton, Qt::LeftButton);
        else
            second->close();
        QCOMPARE(ChatBench::offers(), QStringList{"10.0.0.5 <- " + take.toLocalFile()});
        QTRY_VERIFY(!second);
        QVERIFY(offer(0)->isVisible());
    }

    // Escape hides an offer as any dialog is hidden; it stays among the open
    // offers, and the other offer stays shown.
    void escapeOnlyHidesAnOffer()
    {
        QVERIFY(signIn("Local Login"));
        const QUrl take = QUrl::fromLocalFile(takeWav());
        dropOnRow("Studio", {take});
        dropOnRow("Booth", {take});
        QPointer<FileTransferDialog> second = offer(1);
        QTest::keyClick(second, Qt::Key_Escape);
        QVERIFY(!second->isVisible());
        QCoreApplication::processEvents();
        QVERIFY(second);
        QCOMPARE(ChatBench::offers().size(), 2);
        QCOMPARE(OutgoingTransferDialogs.value(1), second.data());
        QVERIFY(offer(0)->isVisible());
    }

    // Pressing on the dialog's background and moving drags it.
    void draggingTheDialog()
    {
        QVERIFY(signIn("Local Login"));
        dropOnRow("Studio", {QUrl::fromLocalFile(takeWav())});
        FileTransferDialog *d = offer(0);
        QTest::mousePress(d->StatusLabel, Qt::LeftButton, {}, QPoint(10, 10) - d->StatusLabel->mapTo(d, QPoint()));
        QVERIFY(d->Dragging);
        QCOMPARE(d->DragOffset, QPoint(10, 10));
        QMouseEvent move(QEvent::MouseMove, QPointF(40, 40), QPointF(300, 200), Qt::NoButton, Qt::LeftButton,
                         Qt::NoModifier);
        QApplication::sendEvent(d, &move);
        QCOMPARE(d->pos(), QPoint(290, 190));
        QTest::mouseRelease(d, Qt::LeftButton, {}, QPoint(10, 10));
        QVERIFY(!d->Dragging);
        QMouseEvent later(QEvent::MouseMove, QPointF(40, 40), QPointF(500, 500), Qt::NoButton, Qt::NoButton,
                          Qt::NoModifier);
        QApplication::sendEvent(d, &later);
        QCOMPARE(d->pos(), QPoint(290, 190));
    }

    // What a drop on a contact row offers, under "Local Login".
    void dropsOnARow_data()
    {
        QTest::addColumn<QString>("drop");
        QTest::addColumn<int>("answer");            // to the blank-file question: 1 YES, 2 NO
        QTest::addColumn<QStringList>("boxes");     // the message boxes shown
        QTest::addColumn<QString>("sizeText");      // of the one offer; empty: no offer
        const QString blank = "You are trying to send a blank file. Do you stil want to continue?";
        QTest::newRow("local file") << "take" << 0 << QStringList{} << "File Size : 1536 bytes.";
        QTest::newRow("several files: the first") << "two files" << 0 << QStringList{} << "File Size : 1536 bytes.";
        QTest::newRow("web address") << "web" << 0 << QStringList{} << "";
        // Anything that is no file counts as a blank file.
        QTest::newRow("folder, NO") << "folder" << 2 << QStringList{blank} << "";
        QTest::newRow("missing file, YES") << "missing" << 1 << QStringList{blank} << "File Size : 0 bytes.";
        QTest::newRow("0 bytes, NO") << "blank" << 2 << QStringList{blank} << "";
        QTest::newRow("0 bytes, YES") << "blank" << 1 << QStringList{blank} << "File Size : 0 bytes.";
        QTest::newRow("over 3 GB") << "big" << 0 << QStringList{} << "File Size : 3221225473 bytes.";
    }
    void dropsOnARow()
    {
        QFETCH(QString, drop);
        QFETCH(int, answer);
        QFETCH(QStringList, boxes);
        QFETCH(QString, sizeText);
        QVERIFY(signIn("Local Login"));
        QString path;
        QList<QUrl> urls;
        if (drop == "take" || drop == "two files") {
            path = takeWav();
            urls = {QUrl::fromLocalFile(path)};
            if (drop == "two files")
                urls << QUrl::fromLocalFile(file("other.wav", 10));
        } else if (drop == "web") {
            urls = {QUrl("http://example.com/take.wav")};
        } else if (drop == "folder" || drop == "missing") {
            path = env.root() + "/" + drop;
            if (drop == "folder")
                QDir().mkpath(path);
            urls = {QUrl::fromLocalFile(path)};
        } else {
            path = file(drop + ".wav", drop == "big" ? qint64(3221225473) : 0);
            urls = {QUrl::fromLocalFile(path)};
        }
        ScriptedDialogs dialogs;
        dialogs.answer(answer);
        dropOnRow("Booth", urls);
        QStringList expected;
        for (const QString &b : boxes)
            expected << (b.contains("%1") ? b.arg(path) : b);
        QCOMPARE(dialogs.texts(), expected);
        if (sizeText.isEmpty()) {
            QVERIFY(OutgoingTransferDialogs.isEmpty());
            return;
        }
        QCOMPARE(ChatBench::offers(), QStringList{"10.0.0.6 <- " + path});
        QCOMPARE(offer(0)->SizeLabel->text(), sizeText);
    }

    // Two drops on one row are two offers; paths outside Latin-1 reach the
    // offer with "?" in their place while the size is the file's.
    void twoDropsAndForeignNames()
    {
        QVERIFY(signIn("Local Login"));
        const QString take = takeWav();
        const QString foreign = file("\u0442\u0435\u0439\u043a.wav", 700);
        dropOnRow("Studio", {QUrl::fromLocalFile(take)});
        dropOnRow("Studio", {QUrl::fromLocalFile(foreign)});
        QCOMPARE(ChatBench::offers(), (QStringList{"10.0.0.5 <- " + take, "10.0.0.5 <- " + env.root() + "/????.wav"}));
        QCOMPARE(offer(1)->SizeLabel->text(), QString("File Size : 700 bytes."));
    }

    // The station-settings and profile tables send to the selected row, and to
    // nobody without one.
    void dropsOnTheOtherTables()
    {
        QVERIFY(signIn("Local Login"));
        const QUrl take = QUrl::fromLocalFile(takeWav());
        ChatBench::dropUrls(g_MainForm.radioStationSettingsGb->viewport(), {take});
        QVERIFY(OutgoingTransferDialogs.isEmpty());
        cb->select("Booth");
        ChatBench::dropUrls(g_MainForm.editProfileGroupBox->viewport(), {take});
        QCOMPARE(ChatBench::offers(), QStringList{"10.0.0.6 <- " + take.toLocalFile()});
    }

    // A drop on the current chat offers the file to every member but the
    // operator, with no network check; a blank file is asked about per member.
    void dropsOnAChat()
    {
        QVERIFY(signIn("Demo Server"));
        cb->chatWith("Alice Archer");
        QTest::mouseClick(ChatBench::currentPage()->AddParticipantButton, Qt::LeftButton);
        cb->tickChat("Bob Baker");
        QTest::mouseClick(g_MainForm.addToChatApplyTb, Qt::LeftButton);
        cb->chatWith("Carol Cole");   // another chat is current; its tab is not the drop's target

        const QString take = takeWav();
        ChatBench::selectTab(0);
        ChatBench::dropUrls(ChatBench::page(0), {QUrl::fromLocalFile(take)});
        QCOMPARE(ChatBench::offers(), (QStringList{"alice <- " + take, "bob <- " + take}));
        QCOMPARE(offer(0)->SizeLabel->text(), QString("File Size : 1536 bytes."));
        QVERIFY(worker(0)->AddressList.isEmpty());
        ChatBench::cancelAllOffers();

        // On the strip, the current chat is the target, whichever tab is hit.
        ScriptedDialogs dialogs;
        dialogs.answer(1);
        dialogs.answer(2);
        ChatBench::dropUrls(g_MainForm.chatsTable->viewport(), {QUrl::fromLocalFile(file("blank.wav", 0))});
        QCOMPARE(dialogs.count(), 2);
        QCOMPARE(ChatBench::offers().size(), 1);

        // The page's own "Send File" makes the network check first.
        dialogs.clear();
        QTest::mouseClick(ChatBench::page(0), Qt::RightButton, {}, QPoint(2, 2));
        QVERIFY(PhonebookBench::choose(ChatBench::page(0)->m_pPopupMenu, "Send File"));
        QCOMPARE(dialogs.texts(), QStringList{"N/W Error : File Transfer will not continue."});
    }

    // A drop on a call goes to its one party or to every identity its
    // conference's record holds; a conference without a record offers nothing.
    void dropsOnACall_data()
    {
        QTest::addColumn<QString>("call");
        QTest::addColumn<QStringList>("recipients");
        QTest::newRow("one party") << "answered" << QStringList{"10.0.0.5"};
        QTest::newRow("conference") << "hosted, joined" << QStringList{"10.0.0.5", "10.0.0.6"};
        QTest::newRow("conference without a record") << "started" << QStringList{};
    }
    void dropsOnACall()
    {
        QFETCH(QString, call);
        QFETCH(QStringList, recipients);
        QVERIFY(signIn("Local Login"));
        ScriptedDialogs dialogs;
        Timings::set(Timings::ConferenceJoinWait, 30);
        MainScreen *w = cb->w;
        if (call == "answered") {
            answer("Studio", false);
        } else if (call == "hosted, joined") {
            answer("Studio", true);
            QTRY_COMPARE(w->Calls.ConferenceRecords.size(), 1);
            // The membership's own step when the second station joins.
            w->AddConfCallParticipant(w->Calls.ConferenceRecords.first().Name, "10.0.0.6");
        } else {
            for (const char *name : {"Studio", "Booth"}) {
                QCheckBox *box = cb->rowOf(name).callCheckBox;
                box->setEnabled(true);   // as the add-to-call mode leaves them
                ChatBench::toggle(box);
            }
            QTest::mouseClick(g_MainForm.connectTb, Qt::LeftButton);
            QVERIFY(w->Calls.ConferenceRecords.isEmpty());
        }
        QCOMPARE(w->Calls.CallLineCount, 1);
        CallPage *page = shownCallPage();
        QVERIFY(page);
        QCOMPARE(w->Calls.Lines.PageAt(g_MainForm.callsTable, CurrentCallColumn), page);
        const QString take = takeWav();
        ChatBench::dropUrls(page, {QUrl::fromLocalFile(take)});
        QStringList expected;
        for (const QString &r : recipients)
            expected << r + " <- " + take;
        QCOMPARE(ChatBench::offers(), expected);
    }

    // A call answered as host station is a conference of this console: a file
    // dropped on its page is offered to the caller its conference record holds.
    void dropOnACallAnsweredAsHost()
    {
        QVERIFY(signIn("Local Login"));
        ScriptedDialogs dialogs;
        Timings::set(Timings::ConferenceJoinWait, 30);
        MainScreen *w = cb->w;
        AcceptanceFrame *frame = g_MainForm.pAcceptanceFrame;
        w->Calls.PendingIncomingKind = 1;   // as a ringing call from Studio leaves them
        w->Calls.PendingCallerIndex = cb->row("Studio");
        frame->show();
        QTest::mouseClick(frame->HostStationChoice(), Qt::LeftButton);
        QTest::mouseClick(frame->AcceptButton(), Qt::LeftButton);
        QTRY_COMPARE(w->Calls.ConferenceRecords.size(), 1);
        // The record is written before the page is shown: wait for the page too.
        CallPage *page = nullptr;
        QTRY_VERIFY((page = qobject_cast<CallPage *>(g_MainForm.phoneAreaStackWidget->currentWidget())));
        const QString take = takeWav();
        ChatBench::dropUrls(page, {QUrl::fromLocalFile(take)});
        QCOMPARE(ChatBench::offers(), QStringList{"10.0.0.5 <- " + take});
        QVERIFY(dialogs.texts().isEmpty());
    }

    // Under a server sign-in every sender but the chat drop stops at the network
    // check: one box, no file dialog, no offer.
    void serverSignInStopsAtTheNetworkCheck()
    {
        QVERIFY(signIn("Demo Server"));
        ScriptedDialogs dialogs;
        cb->select("Alice Archer");
        QVERIFY(PhonebookBench::choose(cb->w->qMenuActions, "Send File"));
        dropOnRow("Bob Baker", {QUrl::fromLocalFile(takeWav())});
        answer("Alice Archer", false);
        ChatBench::dropUrls(shownCallPage(), {QUrl::fromLocalFile(takeWav())});
        const QString refusal = "N/W Error : File Transfer will not continue.";
        QCOMPARE(dialogs.texts(), (QStringList{refusal, refusal, refusal}));
        QVERIFY(OutgoingTransferDialogs.isEmpty());
        QVERIFY(!cb->w->SetPIP());
    }

    // "Send File" with no call up offers a chosen file to the selected contact;
    // the file dialog opens where the last chosen file was.
    void sendFileToTheSelectedContact()
    {
        QVERIFY(signIn("Local Login"));
        ScriptedDialogs dialogs;
        QMenu *rowMenu = cb->rowOf("Studio").nameLabel->GetMenu();
        QVERIFY(PhonebookBench::choose(rowMenu, "Send File"));
        QCOMPARE(dialogs.texts(), QStringList{"Please select atleast one contact to share file!"});
        QCOMPARE(g_MainForm.statusLabel->text(), QString("Please select atleast one contact to share file!"));

        cb->select("Studio");
        dialogs.clear();
        QVERIFY(PhonebookBench::choose(rowMenu, "Send File"));   // file dialog cancelled
        QCOMPARE(dialogs.requests().size(), 1);
        QCOMPARE(dialogs.requests().at(0).kind, DialogSeam::Kind::OpenFile);
        QCOMPARE(dialogs.requests().at(0).title, QString("Choose a file to send.. "));
        QVERIFY(cb->w->LastSendFileFolder.isEmpty());
        QVERIFY(QDir(env.documents() + "/ORVI Files/Documents").exists());

        const QString take = takeWav();
        dialogs.clear();
        dialogs.answer(take);
        QVERIFY(PhonebookBench::choose(cb->w->qMenuActions, "Send File"));
        QCOMPARE(ChatBench::offers(), QStringList{"10.0.0.5 <- " + take});
        QCOMPARE(offer(0)->SizeLabel->text(), QString("File Size : 1.5 KB."));
        QCOMPARE(offer(0)->TransferKey, "10.0.0.5$*@" + take);
        QCOMPARE(worker(0)->AddressList, (QStringList{"", "10.0.0.5"}));
        QCOMPARE(cb->w->LastSendFileFolder, env.root());
        dialogs.clear();
        QVERIFY(PhonebookBench::choose(rowMenu, "Send File"));
        QCOMPARE(dialogs.requests().at(0).text, env.root());
    }

    // With no call page up, "Send File" offers to the clicked contact, also once
    // a chat tab has been clicked, whether the chat is still open or closed;
    // with a call's page up beside the chat it offers to the ticked contacts.
    void sendFileAfterAChatTabWasClicked_data()
    {
        QTest::addColumn<QString>("call");       // "" or "answered": a call's page up
        QTest::addColumn<bool>("chatClosed");
        QTest::addColumn<QString>("entry");      // "row" (the contact's own) or "Actions"
        QTest::addColumn<QStringList>("offers");
        QTest::addColumn<QStringList>("shown");  // boxes and dialog titles
        const QStringList toBooth{"10.0.0.6"};
        const QStringList chooser{"Choose a file to send.. "};
        QTest::newRow("chat closed, the contact's own") << "" << true << "row" << toBooth << chooser;
        QTest::newRow("chat closed, Actions") << "" << true << "Actions" << toBooth << chooser;
        QTest::newRow("chat open, Actions") << "" << false << "Actions" << toBooth << chooser;
        QTest::newRow("call page up") << "answered" << false << "Actions" << QStringList{}
                                      << QStringList{"Please select atleast one contact to share!"};
    }
    void sendFileAfterAChatTabWasClicked()
    {
        QFETCH(QString, call);
        QFETCH(bool, chatClosed);
        QFETCH(QString, entry);
        QFETCH(QStringList, offers);
        QFETCH(QStringList, shown);
        QVERIFY(signIn("Local Login"));
        ScriptedDialogs dialogs;
        Timings::set(Timings::ConferenceJoinWait, 30);
        if (!call.isEmpty()) {
            answer("Studio", false);
            QVERIFY(shownCallPage());
        }
        cb->chatWith("Studio");
        QCOMPARE(ChatBench::tabCount(), 1);
        ChatBench::selectTab(0);
        if (chatClosed) {
            ChatBench::closeCurrentChat();
            QCOMPARE(ChatBench::tabCount(), 0);
        }
        dialogs.clear();
        const QString take = takeWav();
        dialogs.answer(take);
        cb->select("Booth");
        QMenu *menu = entry == "row" ? cb->rowOf("Booth").nameLabel->GetMenu() : cb->w->qMenuActions;
        QVERIFY(PhonebookBench::choose(menu, "Send File"));
        QStringList texts;
        for (const DialogSeam::Request &r : dialogs.requests())
            texts << (r.kind == DialogSeam::Kind::OpenFile ? r.title : r.text);
        QCOMPARE(texts, shown);
        QStringList expected;
        for (const QString &to : offers)
            expected << to + " <- " + take;
        QCOMPARE(ChatBench::offers(), expected);
    }

    // The file dialog of "Send File" lists every file of its folder, those
    // without a dot in their name too.
    void theFileDialogListsEveryFile()
    {
        QVERIFY(signIn("Local Login"));
        const QString folder = env.root() + "/to send";
        QVERIFY(QDir().mkpath(folder));
        for (const char *name : {"take.wav", "take", "README"}) {
            QFile f(folder + "/" + name);
            QVERIFY(f.open(QIODevice::WriteOnly) && f.write("audio") == 5);
        }
        cb->select("Booth");
        {
            // A file chosen there before: the dialog opens in its folder.
            ScriptedDialogs dialogs;
            dialogs.answer(folder + "/take.wav");
            QVERIFY(PhonebookBench::choose(cb->w->qMenuActions, "Send File"));
            QCOMPARE(cb->w->LastSendFileFolder, folder);
            ChatBench::cancelAllOffers();
        }
        // The real dialog: what it lists once the folder's files have come in
        // (they come in one batch), then the operator cancels it.
        QStringList listed;
        bool looked = false;
        QDeadlineTimer limit(30000);
        QTimer look;
        look.setInterval(20);
        connect(&look, &QTimer::timeout, this, [&] {
            auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
            if (!dialog) {
                if (limit.hasExpired())
                    look.stop();
                return;
            }
            auto *view = dialog->findChild<QListView *>("listView");
            listed.clear();
            for (int r = 0; view && r < view->model()->rowCount(view->rootIndex()); ++r)
                listed << view->model()->index(r, 0, view->rootIndex()).data().toString();
            if (!listed.contains("take.wav") && !limit.hasExpired())
                return;
            looked = true;
            look.stop();
            dialog->reject();
        });
        look.start();
        QVERIFY(PhonebookBench::choose(cb->w->qMenuActions, "Send File"));
        look.stop();
        QVERIFY2(looked, "no file dialog was shown");
        listed.sort();
        QCOMPARE(listed, (QStringList{"README", "take", "take.wav"}));
        QVERIFY(OutgoingTransferDialogs.isEmpty());
    }

    // The folder of the file chosen last goes into the last-used folders file
    // that quitting writes: a file sent with "Send File" on its third line, a
    // picture chosen for the profile on its second; the other lines stay empty.
    void quitWritesTheChosenFolders_data()
    {
        QTest::addColumn<QString>("choice");
        QTest::addColumn<QString>("server");
        QTest::addColumn<int>("line");
        QTest::newRow("file to send") << "Send File" << "Local Login" << 2;
        QTest::newRow("profile picture") << "Edit Your Profile..." << "Demo Server" << 1;
    }
    void quitWritesTheChosenFolders()
    {
        QFETCH(QString, choice);
        QFETCH(QString, server);
        QFETCH(int, line);
        const QString folder = env.root() + "/chosen here";
        QVERIFY(QDir().mkpath(folder));
        QVERIFY(signIn(server));
        ScriptedDialogs dialogs;
        QList<int> exits;
        MainScreen::EndProcess = [&exits](int code) { exits << code; };
        if (choice == "Send File") {
            QFile take(folder + "/take.wav");
            QVERIFY(take.open(QIODevice::WriteOnly) && take.resize(1536));
            take.close();
            cb->select("Studio");
            dialogs.answer(take.fileName());
            QVERIFY(PhonebookBench::choose(cb->w->qMenuActions, choice));
            QCOMPARE(OutgoingTransferDialogs.size(), 1);
        } else {
            QImage picture(30, 30, QImage::Format_RGB32);
            picture.fill(Qt::darkRed);
            QVERIFY(picture.save(folder + "/portrait.png"));
            bool closed = false;
            dialogs.onExec([&](QDialog *dialog) {
                if (dialog->objectName() != "qEditProfileDialog")
                    return;
                dialog->show();
                dialogs.answer(folder + "/portrait.png");
                QTest::mouseClick(g_MainForm.pEditProfileForm->qChangePicture, Qt::LeftButton);
                QTest::mouseClick(g_MainForm.pEditProfileForm->qCancelChanges, Qt::LeftButton);
                closed = !dialog->isVisible();
            });
            QVERIFY(PhonebookBench::choose(cb->w->qMenuORVI, choice));
            QTRY_VERIFY(closed);
        }
        QTest::mouseClick(g_MainForm.closeAppTb, Qt::LeftButton);
        QCOMPARE(exits, QList<int>{0});
        QStringList lines{"", "", "", "", "", ""};
        lines[line] = folder;
        QFile written(Paths::tempFolder() + "ORVIFilePaths.orvi");
        QVERIFY(written.open(QIODevice::ReadOnly));
        QCOMPARE(written.readAll(), (lines.join('\n') + '\n').toUtf8());
    }

    // "Send File" with no call up refuses a selected contact the presence list
    // shows offline; Busy and On Call pass.
    void sendFileToAnOfflineContact_data()
    {
        QTest::addColumn<int>("presence");
        QTest::addColumn<QStringList>("shown");
        QTest::newRow("offline") << 0 << QStringList{"Cannot send file to an offline contact"};
        QTest::newRow("busy") << 2 << QStringList{"Choose a file to send.. "};
        QTest::newRow("on call") << 3 << QStringList{"Choose a file to send.. "};
    }
    void sendFileToAnOfflineContact()
    {
        QFETCH(int, presence);
        QFETCH(QStringList, shown);
        QVERIFY(signIn("Local Login"));
        MainScreen *w = cb->w;
        {
            // As the presence list would report the contact.
            QMutexLocker lock(w->GetPresenceLock());
            w->PresenceMap["10.0.0.6"] = presence;
        }
        cb->select("Booth");
        ScriptedDialogs dialogs;
        QVERIFY(PhonebookBench::choose(w->qMenuActions, "Send File"));
        QStringList texts;
        for (const DialogSeam::Request &r : dialogs.requests())
            texts << (r.kind == DialogSeam::Kind::OpenFile ? r.title : r.text);
        QCOMPARE(texts, shown);
        QVERIFY(OutgoingTransferDialogs.isEmpty());
    }

    // With a conference invitation pending, "Send File" during a call offers to
    // the invitation's people, not to the ticked boxes, which stay ticked.
    void sendFileForAPendingConference()
    {
        QVERIFY(signIn("Local Login"));
        MainScreen *w = cb->w;
        PhoneAreaView = 1;
        QCheckBox *studioBox = cb->rowOf("Studio").callCheckBox;
        studioBox->setEnabled(true);
        ChatBench::toggle(studioBox);
        // As an incoming conference's invitation leaves them.
        w->Calls.PendingIncomingKind = 2;
        w->Calls.PendingConferenceParticipants = QStringList{"10.0.0.6"};
        const QString take = takeWav();
        ScriptedDialogs dialogs;
        QStringList shown;
        dialogs.onExec([&shown](QDialog *d) {
            if (auto *offerDialog = qobject_cast<FileTransferDialog *>(d)) {
                const SendFileThread *worker = offerDialog->findChild<SendFileThread *>();
                shown << (worker ? worker->Recipient : QString("?"));
                QTest::mouseClick(offerDialog->CancelButton, Qt::LeftButton);
            }
        });
        dialogs.answer(take);
        cb->select("Booth");
        QVERIFY(PhonebookBench::choose(w->qMenuActions, "Send File"));
        QCOMPARE(shown, QStringList{"10.0.0.6"});
        QVERIFY(studioBox->isChecked());
        w->Calls.PendingIncomingKind = 0;
    }

    // With a call up, "Send File" offers to the ticked contacts, one waiting
    // dialog at a time; the boxes are unticked afterwards.
    void sendFileWhileACallIsUp()
    {
        QVERIFY(signIn("Local Login"));
        PhoneAreaView = 1;
        for (const char *name : {"Studio", "Booth"}) {
            QCheckBox *box = cb->rowOf(name).callCheckBox;
            box->setEnabled(true);   // as the add-to-call mode leaves them
            ChatBench::toggle(box);
        }
        const QString blank = file("blank.wav", 0);
        ScriptedDialogs dialogs;
        QStringList shown;
        dialogs.onExec([&shown](QDialog *d) {
            auto *offerDialog = qobject_cast<FileTransferDialog *>(d);
            if (!offerDialog)
                return;
            shown << QString::number(OutgoingTransferDialogs.size()) + " " + offerDialog->SizeLabel->text();
            QTest::mouseClick(offerDialog->CancelButton, Qt::LeftButton);
        });
        dialogs.answer(blank);
        dialogs.answer(1);   // YES to the blank-file question
        cb->select("Studio");
        QVERIFY(PhonebookBench::choose(cb->w->qMenuActions, "Send File"));
        QCOMPARE(dialogs.texts().at(1), QString("You are trying to send a blank file. Do you still want to continue?"));
        QCOMPARE(shown, (QStringList{"1 File Size : 0 bytes.", "1 File Size : 0 bytes."}));
        QVERIFY(OutgoingTransferDialogs.isEmpty());
        QVERIFY(!cb->rowOf("Studio").callCheckBox->isChecked() && !cb->rowOf("Booth").callCheckBox->isChecked());

        dialogs.clear();
        QVERIFY(PhonebookBench::choose(cb->w->qMenuActions, "Send File"));
        QCOMPARE(dialogs.texts(), QStringList{"Please select atleast one contact to share!"});
    }
};

QTEST_MAIN(TstFileOffers)
#include "tst_file_offers.moc"

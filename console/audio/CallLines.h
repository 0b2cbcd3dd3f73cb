#pragma once

class CallPage;
class QWidget;

// Where the audio slots find the call line they act on. A line is a column of
// the main window's callsTable (row 0 its tab label, row 1 its name label, each
// carrying the line's properties); its page is found through the window's line ->
// page map (CallState), never by its position in the phone area.
// Every lookup answers null when the thing is not there, so a slot can stop
// instead of reaching into a page that is not a call page.
namespace CallLines {

int Count();                      // the call lines open
QWidget* CurrentTab();            // tab label of the current line
QWidget* CurrentName();           // name label of the current line
CallPage* CurrentLinePage();      // the page of the current line
CallPage* ShownPage();            // the page the phone area shows, unless it shows the phonebook
CallPage* MirroredPage();         // the page of the engine's call, which also carries the call meters

// Read from the current line's labels; an absent label or property reads 0.
int CurrentBackendIndex();
bool CurrentLineIsHostedConference();   // "ConferenceTab" and "IsHost" both set

}

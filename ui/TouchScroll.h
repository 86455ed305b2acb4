#pragma once
// Scrolling by touch: a finger's drag moves a list, a table or a scroll
// area's content and flicks it on (kinetic scrolling); the mouse works as it
// always did, and a tap is still a click. A press that turns into a drag
// clicks nothing: the control pressed is told the press ended away from it,
// and the rest of that touch is the scroller's alone.

class QAbstractScrollArea;
class QEvent;

// Lets a finger's drag scroll area. An item view that scrolls by whole rows
// (or columns) moves by the rows the finger passes over, not a row a pixel.
void ScrollByTouch(QAbstractScrollArea* area);

// Whether event is a mouse event that a finger on a touch screen made.
bool IsTouch(const QEvent* event);

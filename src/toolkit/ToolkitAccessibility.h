#pragma once
// What a screen reader learns of the toolkit's widgets where Qt's own
// interfaces do not fit them. A spin edit is a spin button whose value, range
// and step are the box's own: Qt's interface for an abstract spin box knows
// none of them and says 0 within 0 ... 0. Its text reads and edits as with
// Qt's. An image view is a picture, where Qt would offer a nameless pane.

// Makes Qt ask the toolkit first about its widgets; each widget that needs it
// calls this before Qt can have been asked about it. Only the first call does
// anything.
void InstallToolkitAccessibility();

class SpinEdit;

// Tells a screen reader of every change of the box's text, typed or stepped,
// with the new value; Qt's abstract spin box tells of none but its own steps
// by key or arrow. Such a step is so told twice with the same value, and a
// screen reader, which speaks a value only when it differs from the last one
// it read, says it once.
void AnnounceValueChanges(SpinEdit &spin);

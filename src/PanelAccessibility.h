#pragma once
// What a screen reader says for the control panel's controls: the names of
// the boxes, whose captions are terse or missing (the weight grid has only
// row and column numbers), and the static texts as labels of the controls
// they stand beside.

class TControl_Panel;

void DescribeForScreenReaders(TControl_Panel &panel);

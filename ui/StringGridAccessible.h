// The board as assistive tools see it: a table of the board's cells, as many
// rows and columns as the board's side, each cell named by its place, its
// figure and what it shows.
#pragma once

#include <QString>

class QAccessibleInterface;
class QObject;
class StringGrid;

// For QAccessible::installFactory: the table for a StringGrid, nothing else.
QAccessibleInterface* StringGridAccessibleFactory(const QString& className, QObject* object);

// "Row 1, column 4, figure 1: under test"; in a game, with what the game
// notes of the cell after a semicolon ("...: star; touches another star"). Rows, columns and figures count
// from 0, as the step log and the figure numbers on the board do, so that
// what is heard matches what is read.
QString CellAccessibleName(const StringGrid& grid, int column, int row);

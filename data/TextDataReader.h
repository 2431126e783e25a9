#pragma once

class DataContainer;

// The frame of DataContainer::load for the instruments' text files: opens the
// file, counts its lines and guesses the delimiter, finds the marker line that
// chooses the layout, lets the layout read, then shows the load messages and
// requires two stored rows.
class TextDataReader
{
public:
    explicit TextDataReader(DataContainer* data) : m_data(data) {}
    // False with the store's errorString set.
    bool read();

private:
    DataContainer* m_data;
};

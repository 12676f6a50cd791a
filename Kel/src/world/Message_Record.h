// One numbered message of MESSAGE.LBX entry 0: the warnings, questions and notes the rules and the
// screens show, read a record at a time.
#pragma once

// A record's text, not terminated when it fills the record: a reader keeps one byte more.
constexpr int MESSAGE_RECORD_SIZE = 150;

#pragma once
// A child process that holds one of the suite's temporaries and waits to be
// signalled: what tests of the removal of temporaries on SIGTERM and SIGINT
// share.
#include <sys/types.h>

#include <functional>
#include <string>

// Forks a child that installs the suite's removal of temporaries on signals,
// makes its temporary with make (which gives the temporary's path, or an
// empty one when it could not) and waits. *child gets the child's number and
// *path the temporary's path; a failure is a fatal test failure, after which
// the child has been ended. Call under ASSERT_NO_FATAL_FAILURE.
void StartChildHoldingTemporary(const std::function<std::string()>& make, pid_t* child, std::string* path);

// Sends signal to the child and expects the child to end by that signal.
// Call under ASSERT_NO_FATAL_FAILURE.
void SignalChildAndExpectItEndsByIt(pid_t child, int signal);

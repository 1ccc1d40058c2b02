#pragma once
// 32771, the movie object command: an AVI chosen in the AVI folder is added
// at the current position when the suite made it; any other file is offered
// to Drovi for conversion (CConvertMovieDlg), and the converted movie is
// then added like a chosen one. A movie of the suite that fails for another
// reason (a decoder) gets its own message and no offer: a converted copy
// would fail the same way.
#include <functional>
#include <string>

#include "drovitong/dialogs/convert_movie_handover.h"

class CDroviTongView;
struct WorkFolders;

// True when the file passes the own-movie check (a movie the suite made).
bool IsOwnMovieFile(const std::string& path);

// Adds the movie at path, or offers its conversion.
void AddMovieOrOfferConversion(CDroviTongView& view, const std::string& path, const HandOverSetup& setup);

// folders must outlive the view's handlers; setup is asked on each offer.
void InstallAddMovieCommand(CDroviTongView& view, WorkFolders& folders,
                            std::function<HandOverSetup()> setup = InstalledHandOverSetup);

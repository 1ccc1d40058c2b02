/*
 * Posts each composer event to the receiver as a user message for the UI thread.
 */
#include "drovi/recording/movie_composer_events.h"

#include "platform/user_messages.h"

void CMovieComposerMessagePoster::OnMusicFinished() { PostUserMessage(m_receiver, kMsgMusicFinished); }

void CMovieComposerMessagePoster::OnWriterFinished() { PostUserMessage(m_receiver, kMsgWriterFinished); }

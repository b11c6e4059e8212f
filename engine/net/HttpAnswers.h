#pragma once
// The requests of HttpClient::PostAsync waiting for their answer, by id, shared by both forms: an
// answer is handed to the main thread once, unless its request was abandoned.
#include "engine/net/HttpClient.h"

#include <cstdint>

namespace Engine::HttpAnswers {

uint64_t Add(HttpClient::Answer answer);
// Called with the request's response from any thread; posts the answer to the main thread.
void Complete(uint64_t id, HttpResponse response);
void Abandon(uint64_t id);
int Count();

} // namespace Engine::HttpAnswers

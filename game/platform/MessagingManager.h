#pragma once
// Push messages: Init registers the two handlers with the messaging service, which only log what
// they receive (never a token's value). On the desktop no service delivers anything; the local
// service below stands in for it so that start-up keeps its order and tools can feed it.
#include "game/core/Singleton.h"

#include <functional>
#include <string>

namespace Services::Messaging {

// The desktop's stand-in for a push-messaging service: it keeps the handlers and passes on what
// Deliver... hands it.
class LocalMessagingService {
public:
  using TokenHandler = std::function<void(const std::string& token)>;
  using MessageHandler = std::function<void(const std::string& from)>;

  static void SetHandlers(TokenHandler onToken, MessageHandler onMessage);
  static bool HasHandlers();
  static void DeliverToken(const std::string& token);
  static void DeliverMessage(const std::string& from);
};

class MessagingManager : public Game::Core::Singleton<MessagingManager> {
public:
  static constexpr const char* QualifiedName = "Services.Messaging.MessagingManager";

  void Init();
  void OnDestroy() override;
};

} // namespace Services::Messaging

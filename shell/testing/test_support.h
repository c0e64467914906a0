#pragma once
// Helpers shared by the widget tests: scripted dialogs and a main window
// built with them.

#include <QString>
#include <deque>
#include <map>
#include <memory>
#include <optional>

#include "panel_model/panel_model.h"
#include "shell/common/dialogs.h"
#include "shell/frame/main_window.h"

namespace numsieve::shell::testing {

// Dialogs answered from queues; an empty queue answers "cancelled".
class ScriptedDialogs final : public Dialogs {
 public:
  struct Script {
    // The file dialogs answer by kind, each from its own queue, and count
    // how often each kind was asked: a test that queues a path for one kind
    // sees a dialog of another kind cancelled.
    std::map<FileKind, std::deque<std::optional<QString>>> paths;
    std::map<FileKind, int> asked;
    // The file types chosen in the save dialogs of several types, by kind
    // (an empty queue: the type the path's suffix names, else the first).
    std::map<FileKind, std::deque<int>> types;
    std::deque<QString> informed;  // texts of the information boxes shown
    std::deque<QString> warned;    // texts of the warning boxes shown
    // Answers to "replace FILE?" (an empty queue answers 否) and the files
    // asked about.
    std::deque<bool> replace_answers;
    std::deque<QString> replace_asked;
    // The print dialog prints to each PDF file queued here in turn (an
    // empty queue: the player cancels).
    std::deque<QString> print_files;
    int print_asked = 0;
    // Answers to the 是/否 questions (an empty queue answers 否) and the
    // questions asked.
    std::deque<bool> yes_no_answers;
    std::deque<QString> yes_no_asked;
    // Answers to the boxes asking for a line of text (an empty queue: the
    // player cancels) and the labels asked with.
    std::deque<std::optional<QString>> text_answers;
    std::deque<QString> text_asked;
  };

  explicit ScriptedDialogs(std::shared_ptr<Script> script) : script_(std::move(script)) {}

  std::optional<QString> ask_path(FileKind kind) override;
  std::optional<SaveAnswer> ask_save(FileKind kind) override;
  bool ask_print(QPrinter& printer) override;
  bool confirm_replace(const QString& title, const QString& path) override;
  void inform(const QString& title, const QString& text) override;
  void inform_plain(const QString& title, const QString& text) override;
  void warn(const QString& title, const QString& text) override;
  bool ask_ok_cancel(const QString& title, const QString& text) override;
  bool ask_yes_no(const QString& title, const QString& text) override;
  std::optional<QString> ask_text(const QString& title, const QString& label,
                                  const QString& initial) override;

 private:
  std::shared_ptr<Script> script_;
};

// A main window on scripted dialogs, with a fixed random seed.
struct Harness {
  Harness();
  ~Harness();
  Harness(const Harness&) = delete;
  Harness& operator=(const Harness&) = delete;
  panel::RandomSource random{12345};
  std::shared_ptr<ScriptedDialogs::Script> script = std::make_shared<ScriptedDialogs::Script>();
  std::unique_ptr<MainWindow> window;
};

// Clicks the widget of the condition button / select-all with `tag`.
void click_condition(MainWindow& w, int tag);
void click_select_all(MainWindow& w, int tag);

}  // namespace numsieve::shell::testing

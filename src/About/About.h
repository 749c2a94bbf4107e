// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "forms/TForm.h"
#include "forms/TTimer.h"
#include "forms/controls/TImage.h"
#include "forms/controls/TLabel.h"
#include "forms/controls/TPanel.h"

// The small window that greets the child at start-up and explains the toy in French.
class TAboutWindow : public TForm {
 public:
  explicit TAboutWindow(TComponent* owner);
  // Resets the global pointer only if it still names this window, so destroying another instance
  // leaves it alone.
  ~TAboutWindow() override;

  TPanel* Panel1 = nullptr;
  TPanel* Panel2 = nullptr;
  TLabel* Label1 = nullptr;
  TImage* Image1 = nullptr;
  TLabel* Label2 = nullptr;
  TLabel* Label3 = nullptr;
  TLabel* Label4 = nullptr;
  TLabel* Label5 = nullptr;
  TLabel* Label6 = nullptr;
  TLabel* Label7 = nullptr;
  TLabel* Label8 = nullptr;
  TTimer* Timer1 = nullptr;

  void HandleKeyPress(TObject* sender, char& key);
  void Timer1Timer(TObject* sender);

 private:
  // Run by the constructor. Panels must come before contents, since the labels and the picture are
  // placed on Panel2; the timer is made last.
  void LoadFormDescription();
  void LoadPanels();
  void LoadContents(int pixelsPerInch);
};

extern TAboutWindow* AboutWindow;

// SPDX-License-Identifier: GPL-3.0-or-later
// The intro window's form description: its window properties, the panels, texts and picture
// on it, and the timer that watches the space bar. Positions, sizes and font heights are those
// of a 96 dots-per-inch screen and are scaled to the screen's own setting as the form is made.
#include <array>
#include <cstdint>

#include "About.h"
#include "backend/Windows1252.h"
#include "forms/TScreen.h"
#include "graphics/BitmapScale.h"
#include "resources/Resources.h"

TAboutWindow* AboutWindow = nullptr;

namespace {

constexpr int DesignPixelsPerInch = 96;
constexpr const char* TextFont = "Comic Sans MS";

// A design value for a 96 dots-per-inch screen, in pixels of a screen at `ppi`.
int Scaled(int designValue, int ppi) {
  return int((std::int64_t(designValue) * ppi + DesignPixelsPerInch / 2) / DesignPixelsPerInch);
}

// A label as the form description gives it, at 96 dots per inch.
struct LabelDesign {
  TLabel* TAboutWindow::*Field;
  const char* Name;
  int Left, Top, Width, Height;
  int FontHeight;  // character height in pixels
  TColor Color;
  const char* Caption;  // UTF-8 here; the label holds it in Windows-1252
};

constexpr LabelDesign Title = {&TAboutWindow::Label1, "Label1", 156, 4, 122, 23, 16, clYellow,
                               "Le jeu de Pimbo"};

// Centred lines of a fixed size. Each one covers the bottom rows of the one before it.
constexpr std::array<LabelDesign, 7> Lines = {{
    {&TAboutWindow::Label2, "Label2", 36, 93, 367, 24, 16, clYellow,
     "La découverte de l'ordinateur pour les tous petits,"},
    {&TAboutWindow::Label3, "Label3", 36, 114, 367, 21, 16, clYellow,
     "la souris, le clavier et l'écran."},
    {&TAboutWindow::Label4, "Label4", 4, 144, 432, 23, 13, clBlue,
     "Bouge la souris et l'image se déplace sur l'écran..."},
    {&TAboutWindow::Label5, "Label5", 2, 162, 432, 23, 13, clBlue,
     "Appuie sur les touches F1 à F12 et l'image change..."},
    {&TAboutWindow::Label6, "Label6", 2, 181, 439, 20, 13, clBlue,
     "Appuie sur les touches 0 à 9 et l'image devient une forme ou un chiffre..."},
    {&TAboutWindow::Label7, "Label7", 1, 198, 432, 23, 13, clBlue,
     "Appuie sur les lettres et elles apparaissent..."},
    {&TAboutWindow::Label8, "Label8", 2, 216, 429, 23, 13, clBlue,
     "Click avec la souris et l'image est copiée sur le fond..."},
}};

TLabel* MakeLabel(TAboutWindow& form, TControl* parent, const LabelDesign& design, int ppi) {
  TLabel* label = form.Create<TLabel>();
  form.*design.Field = label;
  label->Name = design.Name;
  label->SetParent(parent);
  label->SetAutoSize(false);
  label->SetBounds(Scaled(design.Left, ppi), Scaled(design.Top, ppi), Scaled(design.Width, ppi),
                   Scaled(design.Height, ppi));
  TFont font;
  font.Name = TextFont;
  font.SetPixelsPerInch(ppi);
  // A negative height is the character height, without the font's internal leading.
  font.SetHeight(-Scaled(design.FontHeight, ppi));
  font.Color = design.Color;
  label->SetFont(font);
  label->SetCaption(Utf8ToWindows1252(design.Caption));
  return label;
}

}  // namespace

TAboutWindow::TAboutWindow(TComponent* owner) : TForm(owner) { LoadFormDescription(); }

TAboutWindow::~TAboutWindow() {
  if (AboutWindow == this) AboutWindow = nullptr;
}

void TAboutWindow::LoadFormDescription() {
  const int ppi = Screen()->PixelsPerInch();
  Name = "AboutWindow";
  SetClientWidth(Scaled(449, ppi));
  SetClientHeight(Scaled(268, ppi));
  BorderStyle = bsNone;
  BorderIcons = 0;
  Color = clBtnFace;
  FormStyle = fsStayOnTop;
  Position = poScreenCenter;
  Caption = "Le jeu de Pimbo";
  OnKeyPress = [this](TObject* s, char& k) { HandleKeyPress(s, k); };

  LoadPanels();
  LoadContents(ppi);

  Timer1 = Create<TTimer>();
  Timer1->Name = "Timer1";
  Timer1->SetInterval(100);
  Timer1->OnTimer = [this](TObject* s) { Timer1Timer(s); };
}

void TAboutWindow::LoadPanels() {
  Panel1 = Create<TPanel>();
  Panel1->Name = "Panel1";
  Panel1->SetBevelWidth(2);
  Panel1->SetParent(this);
  Panel1->SetAlign(alClient);

  Panel2 = Create<TPanel>();
  Panel2->Name = "Panel2";
  Panel2->SetBevelOuter(bvLowered);
  Panel2->Color = clSilver;
  Panel2->SetParent(Panel1);
  Panel2->SetAlign(alClient);
}

// In the order they are painted, later ones over earlier ones.
void TAboutWindow::LoadContents(int ppi) {
  MakeLabel(*this, Panel2, Title, ppi);
  TFont bold = Label1->Font();
  bold.Style = fsBold;
  Label1->SetFont(bold);
  Label1->SetAutoSize(true);

  Image1 = Create<TImage>();
  Image1->Name = "Image1";
  Image1->SetParent(Panel2);
  Image1->SetBounds(Scaled(184, ppi), Scaled(32, ppi), Scaled(67, ppi), Scaled(60, ppi));
  TBitmap& cow = Image1->Picture();
  cow.LoadFromBmpData(FindFormResource("TAboutWindow.Image1"));
  // The picture grows with the text around it.
  ScaleBitmap(cow, Scaled(cow.Width(), ppi), Scaled(cow.Height(), ppi));
  Image1->SetTransparent(true);

  for (const LabelDesign& line : Lines) MakeLabel(*this, Panel2, line, ppi)->Alignment = taCenter;
}

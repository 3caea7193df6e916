#pragma once
// Every window the library shows goes through one hook: the host's Qt application gets real
// dialogs (forms/dialogo_qt.cpp), tests install a scripted one, and a host without a
// QApplication gets the texts on standard error with the default answer.
#include <QList>
#include <QString>
#include <QStringList>

namespace tv {

enum class TipoMensagem { Aviso, Erro, Informacao, Confirmacao, Personalizada };

// Buttons combine as flags.
enum Botao : int { BtnOk = 1, BtnCancelar = 2, BtnSim = 4, BtnNao = 8 };

// Modal results, with the host platform's numbers.
enum ResultadoModal : int { mrNenhum = 0, mrOk = 1, mrCancelar = 2, mrSim = 6, mrNao = 7 };

class Dialogo {
public:
    virtual ~Dialogo() = default;
    // A message dialog; returns the modal result of the button pressed.
    virtual int mensagem(const QString& titulo, const QString& texto, TipoMensagem tipo, int botoes,
                         int resultadoPadrao) = 0;
    // The standard message box: the application's title as caption, one OK button.
    virtual void mensagemSimples(const QString& texto) = 0;
    // TfrmMsg, "Alerta (ESC - Fechar)": the lines in a read-only memo.
    virtual void alerta(const QString& titulo, const QStringList& linhas) = 0;
    // TfrmListaArquivos: `itens` shown unticked; returns the modal result and, on OK, the ticked
    // entries in display order in `marcados`.
    virtual int listaArquivos(const QString& titulo, const QStringList& itens, QStringList& marcados) = 0;
};

// The dialog in use: the one installed, else the default.
Dialogo& dialogo();
// Installs a dialog (not owned); nullptr goes back to the default.
void defineDialogo(Dialogo* d);
// The default (not owned): the Qt one when the shared library registered it, else the console one.
void definePadrao(Dialogo* d);

// The library's dialog caption for every kind but the custom one.
QString TituloDialogo();

// The message dialog of the library: captions "&Ok", "&Cancelar", "&Sim", "&Não"; the library's
// caption unless custom; `padrao` is the modal result of the focused button.
int MostraMensagem(const QString& texto, TipoMensagem tipo, int botoes, int padrao);
// What every caller in the library shows: a warning with OK alone.
void Avisa(const QString& texto);

} // namespace tv

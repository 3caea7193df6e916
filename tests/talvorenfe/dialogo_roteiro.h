#pragma once
// The library's dialogs in tests: every window is recorded with its text and answered from a
// script (or with the default button); nothing is shown.
#include "talvorenfe/dialogo.h"

#include <QList>
#include <QStringList>

namespace tv {

class DialogoRoteiro : public Dialogo {
public:
    struct Mostrado {
        QString janela; // "mensagem", "simples", "alerta" or "lista"
        QString titulo;
        QString texto;
        int botoes = 0;
    };
    QList<Mostrado> mostrados;
    // Answers of the file-list window: modal result and the entries ticked.
    int respostaLista = mrOk;
    QStringList marcarNaLista;

    DialogoRoteiro() { defineDialogo(this); }
    ~DialogoRoteiro() override { defineDialogo(nullptr); }

    int mensagem(const QString& titulo, const QString& texto, TipoMensagem, int botoes, int padrao) override
    {
        mostrados.append({QStringLiteral("mensagem"), titulo, texto, botoes});
        return padrao;
    }
    void mensagemSimples(const QString& texto) override
    {
        mostrados.append({QStringLiteral("simples"), QString(), texto, BtnOk});
    }
    void alerta(const QString& titulo, const QStringList& linhas) override
    {
        mostrados.append({QStringLiteral("alerta"), titulo, linhas.join('\n'), 0});
    }
    int listaArquivos(const QString& titulo, const QStringList& itens, QStringList& marcados) override
    {
        mostrados.append({QStringLiteral("lista"), titulo, itens.join('\n'), 0});
        marcados = marcarNaLista;
        return respostaLista;
    }
    QStringList textos() const
    {
        QStringList t;
        for (const auto& m : mostrados)
            t << m.texto;
        return t;
    }
};

} // namespace tv

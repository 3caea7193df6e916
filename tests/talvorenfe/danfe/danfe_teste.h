#pragma once
// Shared by the DANFE tests: a scripted environment (configuration, answers to the dialogs,
// everything shown recorded) and the fixture notes.
#include "talvorenfe/danfe/danfe_impressao.h"

#include <QMap>
#include <QString>
#include <QStringList>
#include <ostream>

// Readable texts in failure messages.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace danfeteste {

struct AmbienteRoteiro : talvorenfe::danfe::AmbienteDanfe {
    QMap<QString, QString> configuracao;
    QStringList avisos;                 // MostraMensagem
    QStringList leituras;               // configuration names read
    QString respostaAbrir;              // answer of the open dialog ("" = cancel)
    QString respostaSalvar;             // answer of the save dialog
    QStringList dialogos;               // "abrir|filtro|pasta", "salvar|titulo|filtro|ext|nome"
    int impressoes = 0;
    int visualizacoes = 0;
    QString tituloVisualizacao;
    int paginasImpressas = 0;

    QString leConfiguracao(const QString& nome, const QString& padrao) override
    {
        leituras << nome;
        return configuracao.value(nome, padrao);
    }
    void mostraMensagem(const QString& t) override { avisos << t; }
    QString abreArquivo(const QString& filtro, const QString& pasta) override
    {
        dialogos << QStringLiteral("abrir|%1|%2").arg(filtro, pasta);
        return respostaAbrir;
    }
    QString salvaArquivo(const QString& titulo, const QString& filtro, const QString& ext, const QString& nome) override
    {
        dialogos << QStringLiteral("salvar|%1|%2|%3|%4").arg(titulo, filtro, ext, nome);
        return respostaSalvar;
    }
    void imprime(const zel::report::Documento& doc) override
    {
        ++impressoes;
        paginasImpressas = doc.quantidadePaginas();
    }
    void visualiza(const zel::report::Documento& doc, const QString& titulo) override
    {
        ++visualizacoes;
        tituloVisualizacao = titulo;
        paginasImpressas = doc.quantidadePaginas();
    }
};

// The distribution-file fixture (four items, two volumes, two duplicates, a protocol).
QByteArray notaFixture();
// The fixture with `trocas` applied (each pair: text to find, replacement; each must be found).
QByteArray notaCom(const QList<QPair<QString, QString>>& trocas);
// The fixture with its items replaced by `n` generated items; CFOP alternates 5102/6102 by block.
QByteArray notaComItens(int n);
// A small PNG logo written into `pasta`; returns its path.
QString escreveLogo(const QString& pasta);

}  // namespace danfeteste

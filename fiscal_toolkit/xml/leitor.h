#pragma once
// Light text-scanning XML reader: cuts nested groups out of the text by tag name, level by
// level, and reads typed values of the current group. Its matching rules (case, prefixes,
// attributes, first match) are what the document readers rely on.
#include <QString>
#include <QStringList>
#include <QVariant>
#include <utility>
#include <vector>

class QIODevice;

#include "fiscal_toolkit/layout/conversao.h"

namespace vorq {

class TLeitor {
public:
    TLeitor();

    QString Arquivo;
    QString Grupo;

    // Loads a text file (byte-order mark honoured, else Windows-1252); lines end in CR LF.
    bool CarregarArquivo(const QString& CaminhoArquivo);
    // Takes the text of an in-memory stream (its bytes read as Windows-1252).
    bool CarregarArquivo(QIODevice& Stream);
    bool CarregarArquivoTexto(const QString& Dados);

    QString rExtrai(int nivel, const QString& TagInicio, const QString& TagFim = QString(), int item = 1);
    QVariant rCampo(TdcTipoCampo Tipo, const QString& TAG, const QString& TAGparada = QString());
    QString rCampoCNPJCPF(const QString& TAGparada = QString());
    QVariant rAtributo(const QString& Atributo, const QString& Tag = QString());
    static int PosLast(const QString& SubStr, const QString& S);

private:
    QStringList FNivel;
    // Where each tag of a level's text starts, by its name (the text after '<' up to the first
    // '>', ' ', ':' or '<'), built once per text: looking for a group, present or not, no longer
    // scans the whole parent text. Every '<' of the text is listed, so a search through it
    // finds what a plain text search would (tags in comments and CDATA included).
    struct TIndiceMarcas {
        QString fonte; // shares the indexed text's buffer
        std::vector<std::pair<size_t, qsizetype>> marcas; // (hash of the name, position), sorted
        void Atualizar(const QString& texto);
        // First position p in [de, ate - padrao.size()] where padrao (starting with '<') is found.
        qsizetype Procurar(QStringView padrao, qsizetype de, qsizetype ate) const;
    };
    std::vector<TIndiceMarcas> FIndices;
    // What the case-blind field search needs of Grupo, redone only when Grupo changes: for
    // plain ASCII text the list of its tags (start, length of the text between '<' and the
    // next '>'), otherwise an upper-case copy.
    struct TTagPos {
        qsizetype inicio;
        qsizetype tamanho;
    };
    QString FGrupoFonte;
    bool FGrupoAscii = true;
    QString FGrupoMaiusculo;
    QList<TTagPos> FTags;
    // FTags by the hash of their upper-case text (hash, index in FTags), sorted.
    std::vector<std::pair<size_t, qsizetype>> FTagsPorNome;
    void AtualizarBusca();
    qsizetype PosTag(const QString& Tag, qsizetype de = 0);
};

} // namespace vorq

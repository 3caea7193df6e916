#pragma once
// Light text-scanning XML reader: cuts nested groups out of the text by tag name, level by
// level, and reads typed values of the current group. Its matching rules (case, prefixes,
// attributes, first match) are what the document readers rely on.
#include <QString>
#include <QStringList>
#include <QVariant>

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
    void AtualizarBusca();
    qsizetype PosTag(const QString& TagMaiuscula, qsizetype de = 0);
};

} // namespace vorq

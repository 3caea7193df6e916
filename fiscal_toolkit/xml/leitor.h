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
    // Values grouped by a hash of their name, each group in the order the values were added:
    // names get dense ids in a small table (there are few distinct names), then the values are
    // laid out by id in one counting pass, without sorting.
    struct TTabelaNomes {
        std::vector<size_t> hashes; // open addressing, a power of two in size
        std::vector<int> ids;       // per slot: the name's id; -1 when the slot is free
        std::vector<std::pair<int, qsizetype>> entradas; // (name id, value) in the order added
        std::vector<qsizetype> inicio;  // per id: first of its values in valores (and one past the end)
        std::vector<qsizetype> valores;
        void Limpar();
        void Adicionar(size_t h, qsizetype valor);
        void Montar(std::vector<qsizetype>& proximo);
        // The values added under hash h, in order (empty when none).
        std::pair<const qsizetype*, const qsizetype*> Faixa(size_t h) const;

    private:
        int Slot(size_t h) const;
    };
    struct TIndiceMarcas {
        QString fonte; // shares the indexed text's buffer
        TTabelaNomes tabela; // positions of the tags by name
        bool montado = false;
        int usos = 0; // searches on this text; the first ones scan it, the index comes after
        std::vector<qsizetype> proximo;
        void Atualizar(const QString& texto);
        // First position p in [de, ate - padrao.size()] where padrao (starting with '<') is found.
        qsizetype Procurar(QStringView padrao, qsizetype de, qsizetype ate) const;
    };
    std::vector<TIndiceMarcas> FIndices;
    // One pass over Arquivo lists every tag by name, once per text. The texts cut out of it by
    // rExtrai remember where they start in it (and which Arquivo that was), so searches in them,
    // and field searches in Grupo when it holds one of them, use that list with an offset: no
    // level's text is scanned or indexed again. Texts of unknown origin take the paths above.
    struct TRaiz {
        QString texto;             // shares Arquivo's buffer
        quint64 geracao = 0;       // changes with each text indexed
        TTabelaNomes porNomeSemCaixa; // '<' positions by name, compared without ASCII case
        std::vector<qsizetype> naoAscii; // positions of characters >= 0x80
        std::vector<qsizetype> proximo;
    };
    TRaiz FRaiz;      // Arquivo's
    TRaiz FRaizOutra; // the other text last indexed (the larger one of those replaced)
    quint64 FGeracoes = 0;
    qsizetype FNivelInicio[10] = {};   // where each level's text starts in FRaiz.texto
    quint64 FNivelGeracao[10] = {};    // FRaiz.geracao it was cut from; 0: unknown
    bool AtualizarRaiz();
    qsizetype ProcurarNaRaiz(QStringView padrao, qsizetype inicio, qsizetype de, qsizetype ate) const;
    // Grupo's place in FRaiz.texto, found by AtualizarBusca; -1 when unknown.
    qsizetype FGrupoInicio = -1;
    bool FTagsMontadas = false;
    void MontarTags();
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
    // FTags by the hash of their upper-case text (index in FTags), made once a group has been
    // searched a few times (a group read for one or two fields is scanned instead).
    TTabelaNomes FTagsPorNome;
    bool FTagsPorNomeMontado = false;
    int FBuscasNoGrupo = 0;
    std::vector<qsizetype> FProximo;
    QString FFecho; // "/TAG" of the field being read
    void AtualizarBusca();
    qsizetype PosTag(const QString& Tag, qsizetype de = 0);
};

} // namespace vorq

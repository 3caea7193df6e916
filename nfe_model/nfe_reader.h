#pragma once
// TNFeR: reads the XML text of one NF-e / NFC-e (bare, inside nfeProc or inside other text)
// into a TNFe. The text is scanned by tag name, never parsed as a DTD-bearing document, so no
// entity of the input is ever expanded or fetched.

#include <QByteArray>
#include <QChar>
#include <QString>
#include <memory>
#include <vector>

class TNFe;
namespace vorq {
class TDocumentoPlano;
class TLeitor;
class TLeitorIndexado;
}
namespace nfer {
struct LeitorTexto;
struct LeitorIndice;
struct LeitorPlano;
class IndicePlano;

// While on (the tests'), every name the door's reading is asked for is held against the door's
// table of the names read in the group searched (vorq::leiaute: the group's or, out of its
// groups, the document's): a name a reader searches where the table does not say so is kept,
// as "group/name", for NomesLidosForaDaTabela, which hands them over and forgets them.
void ConferirNomesLidos(bool ligar);
std::vector<QString> NomesLidosForaDaTabela();
// Whether the door's reading passes over, neither indexed nor walked, the groups of the signed
// element no search of the reader can land in (on; off for the tests that compare both ways).
void PassarGruposSemBusca(bool ligar);
// The groups so passed over, as "parent/name".
std::vector<QString> GruposPassadosSemBusca();
}

class TNFeR {
public:
    explicit TNFeR(TNFe& owner);
    ~TNFeR();
    TNFeR(const TNFeR&) = delete;
    TNFeR& operator=(const TNFeR&) = delete;

    vorq::TLeitor& Leitor() { return *FLeitor; }
    TNFe& NFe() { return FNFe; }

    // Fills NFe from Leitor().Arquivo; raises EVorqDFeException for a document it cannot read.
    // A document the element index accepts is read through it; any other by text scans, with
    // the same result.
    bool LerXml();
    // Reads by text scans only, as for a document the index does not accept (for comparisons).
    bool SomentePorTexto = false;
    // Whether the last LerXml went through the element index.
    bool LidoPeloIndice() const { return FLidoPeloIndice; }
    // Fills NFe from the door's own reading of a document (TDocumentoFiscal::Leitura), whose
    // canonical text is canonico, with the same result as LerXml on canonico: the same reading
    // code, its look-ups answered from the elements the door read. False, with nothing read, when
    // the reading holds a form on which those answers could differ from the text's (the caller
    // then reads canonico with LerXml).
    bool LerPlano(const vorq::TDocumentoPlano& plano, const QByteArray& canonico);

private:
    template <class R> void LerCorpo(R& L, const QString& texto, QChar aspas);
    template <class R> void LerIde(R& L);
    template <class R> void LerEmit(R& L);
    template <class R> void LerAvulsa(R& L);
    template <class R> void LerDest(R& L);
    template <class R> void LerLocais(R& L);
    template <class R> void LerAutXML(R& L);
    void LerDet(nfer::LeitorTexto& L, const QString& texto, QChar aspas);
    void LerDet(nfer::LeitorIndice& L, const QString& texto, QChar aspas);
    void LerDet(nfer::LeitorPlano& L, const QString& texto, QChar aspas);
    // The items found in an index (det elements), each as the level-1 group.
    template <class R> void LerItens(R& L, const std::vector<int>& itens);
    template <class R> void LerItem(R& L, int indice);
    template <class R> void LerItemProd(R& L, int indice);
    template <class R> void LerItemImposto(R& L, int indice);
    template <class R> void LerTotal(R& L);
    template <class R> void LerTransp(R& L);
    template <class R> void LerCobr(R& L);
    template <class R> void LerPag(R& L);
    template <class R> void LerInfAdic(R& L);
    template <class R> void LerExportaCompraCana(R& L);
    template <class R> void LerAssinaturaSuplProt(R& L);
    // The items of texto as LerDet cuts them, as elements of the index (in order); false when
    // one of them is not a plain "det" element the index can stand for.
    bool ItensNoIndice(const QString& texto, QChar aspas);

    TNFe& FNFe;
    std::unique_ptr<vorq::TLeitor> FLeitor;
    std::unique_ptr<vorq::TLeitorIndexado> FIndice;
    std::unique_ptr<nfer::IndicePlano> FPlano;
    std::vector<int> FItens; // det elements in the index
    bool FLidoPeloIndice = false;
};

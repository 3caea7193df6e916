#pragma once
// TNFeR: reads the XML text of one NF-e / NFC-e (bare, inside nfeProc or inside other text)
// into a TNFe. The text is scanned by tag name, never parsed as a DTD-bearing document, so no
// entity of the input is ever expanded or fetched.

#include <QChar>
#include <QString>
#include <memory>

class TNFe;
namespace vorq {
class TLeitor;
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
    bool LerXml();

private:
    void LerIde();
    void LerEmit();
    void LerAvulsa();
    void LerDest();
    void LerLocais();
    void LerAutXML();
    void LerDet(const QString& texto, QChar aspas);
    void LerItem(int indice);
    void LerItemProd(int indice);
    void LerItemImposto(int indice);
    void LerTotal();
    void LerTransp();
    void LerCobr();
    void LerPag();
    void LerInfAdic();
    void LerExportaCompraCana();
    void LerAssinaturaSuplProt();

    TNFe& FNFe;
    std::unique_ptr<vorq::TLeitor> FLeitor;
};

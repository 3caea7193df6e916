#pragma once
// TNFeW: writes a TNFe as the national NF-e XML, collecting every problem as an alert.

#include <QDateTime>
#include <QString>
#include <memory>

#include "nfe_model/nfe_enums.h"

class TNFe;
class Currency;
namespace vorq {
class TGerador;
}
struct TICMS;
struct TEndereco;

// Writer options (distinct from the generator's own option set).
struct TNFeWOpcoes {
    bool AjustarTagNro = true;
    bool GerarTagIPIparaNaoTributado = true;
    bool GerarTXTSimultaneamente = false;
    bool NormatizarMunicipios = false;
    TdcTagAssinatura GerarTagAssinatura = taSomenteSeAssinada;
    QString PathArquivoMunicipios;
    bool ValidarInscricoes = false;
    bool ValidarListaServicos = false;
};

class TNFeW {
public:
    explicit TNFeW(TNFe& owner);
    ~TNFeW();
    TNFeW(const TNFeW&) = delete;
    TNFeW& operator=(const TNFeW&) = delete;

    bool GerarXml();
    QString ObterNomeArquivo() const;
    // Why the last GerarXml could build no access key (the issuer's CNPJ with letters, or a field
    // too wide for its place); empty when it built one.
    const QString& MotivoSemChave() const { return FMotivoSemChave; }

    TGerador& Gerador() { return *FGerador; }
    TNFe& NFe() { return FNFe; }
    TNFeWOpcoes Opcoes;
    bool Usar_tcDe4 = false;
    QString Versao;

    // Suffix of the ICMS group name ("00", "Part", "ST", ...) and of its layout ID ("02", "10a", ...)
    // for a CST after the repass and partition corrections; both empty for a plain ICMS group.
    static void GrupoICMS(TdcCSTIcms cst, double versao, QString& sufixo, QString& id);

    // Foreign-address and municipality-name adjustment applied before an address is written.
    void AjustarMunicipioUF(int& cMun, QString& xMun, QString& UF, int cPais) const;

private:
    QString FMotivoSemChave;
    // field helpers over the generator
    void Grupo(const QString& tag, const QString& id = QString());
    void Fecha(const QString& tag);
    void Fim(const QString& fechamento); // Fecha with the closing tag already made: "/tag"
    // Ids, tags and descriptions are only looked at: call sites hand literal views (u"..."_sv,
    // nfe_writer_texto.h) without making a string of each.
    void Str(QStringView id, QStringView tag, int mn, int mx, int occ, const QString& v, QStringView desc,
             bool parse = true);
    void Esp(QStringView id, QStringView tag, int mn, int mx, int occ, const QString& v, QStringView desc);
    void Int(QStringView id, QStringView tag, int mn, int mx, int occ, qint64 v, QStringView desc);
    void Dat(QStringView id, QStringView tag, int mn, int mx, int occ, const QDateTime& v, QStringView desc);
    void Hor(QStringView id, QStringView tag, int mn, int mx, int occ, const QDateTime& v, QStringView desc);
    // Money and quantities of the model: the four-place amount rounded once, half away from zero,
    // to the element's places (2.675 is written 2.68). A double would be rounded from its binary
    // form (2.675 is 2.67499... there and would be written 2.67): it has no overload here.
    void Dec(int casas, QStringView id, QStringView tag, int mn, int mx, int occ, const Currency& v, QStringView desc);
    void Dec(int casas, QStringView id, QStringView tag, int mn, int mx, int occ, double v, QStringView desc) = delete;
    void Taxa(QStringView id, QStringView tag, int occ, const Currency& v, QStringView desc);
    // The model's values kept with more places than the money type holds (unit prices, the sugar
    // cane quantities), written from the double.
    void DecReal(int casas, QStringView id, QStringView tag, int mn, int mx, int occ, double v, QStringView desc);
    void CNPJCPF(const QString& id, const QString& id2, const QString& v, bool obrigatorio,
                 bool zeros);
    void Alerta(const QString& id, const QString& tag, const QString& msg, const QString& desc);

    double Ver() const;
    QString DataHoraTZ(const QDateTime& dt) const;

    // frame and parties
    void GerarInfNFe();
    void GerarIde();
    void GerarNFref();
    void GerarRefUFAnoMes(const QString& idCUF, const QString& idAAMM, int cUF, const QString& AAMM);
    void GerarRefNF(int i);
    void GerarRefNFP(int i);
    void GerarRefECF(int i);
    void GerarEmit();
    void GerarEnderEmit();
    void GerarAvulsa();
    void GerarDest();
    void GerarEnderDest(QString& UFOut);
    void GerarRetirada();
    void GerarEntrega();
    void GerarAutXML();
    void GerarMunicipioUF(const QString& idCMun, const QString& idXMun, const QString& idUF, int cMun,
                          const QString& xMun, const QString& UF);
    // items
    void GerarDet();
    void GerarDetProd(int i);
    void GerarDetProdDI(int i);
    void GerarDetProdDetExport(int i);
    void GerarDetProdRastro(int i);
    void GerarDetProdVeicProd(int i);
    void GerarDetProdMed(int i);
    void GerarDetProdArma(int i);
    void GerarDetProdComb(int i);
    // taxes
    void GerarImposto(int i);
    void GerarICMS(int i);
    void GerarICMSCst(TICMS& icms);
    void GerarICMSCsosn(TICMS& icms);
    void GerarICMSST(const TICMS& m, bool mvaDuasCasas);
    void GerarICMSFCPST(const TICMS& m, int occ);
    void GerarIPI(int i);
    void GerarII(int i);
    void GerarPIS(int i);
    void GerarPISST(int i);
    void GerarCOFINS(int i);
    void GerarCOFINSST(int i);
    struct TTributoPisCofins;
    static const TTributoPisCofins TributoPIS, TributoCOFINS;
    void GerarPisCofins(const TTributoPisCofins& t, const QString& cst, const Currency& vBC, const Currency& aliq,
                        const Currency& valor, const Currency& qBCProd, const Currency& vAliqProd);
    void GerarPisCofinsST(const TTributoPisCofins& t, const Currency& vBC, const Currency& aliq,
                          const Currency& valor, const Currency& qBCProd, const Currency& vAliqProd);
    void GerarISSQN(int i);
    void GerarICMSUFDest(int i);
    void GerarImpostoDevol(int i);
    // closing groups
    void GerarTotal();
    void GerarTransp();
    void GerarCobr();
    void GerarPag();
    void GerarInfAdic();
    void GerarExporta();
    void GerarCompra();
    void GerarCana();
    void GerarInfNFeSupl();
    void GerarSignature();
    QString GerarProtNFe() const;

    TNFe& FNFe;
    std::unique_ptr<TGerador> FGerador;
    QString FFecha; // "/tag" of the group being closed
};

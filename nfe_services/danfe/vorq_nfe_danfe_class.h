#pragma once
// TVorqNFeDANFEClass: the DANFE component base. Holds every print option, keeps the two-way
// link with one NF-e component, computes the PDF folder and offers the number and text
// routines the DANFE layouts share. It prints nothing itself: every print operation raises
// until a concrete printer overrides it.
#include "fiscal_toolkit/layout/conversao.h"
#include "nfe_services/danfe_link.h"

#include <QString>
#include <functional>

class TNFe;

namespace vorq {

class TVorqDFe;
class TVorqNFe;

// Decimal places of quantities and unit prices.
class TCasasDecimais {
public:
    TDetFormato Formato = tdetInteger;
    int qCom() const { return F_qCom; }
    int vUnCom() const { return F_vUnCom; }
    // Outside 0..4 (quantities) or 0..10 (unit prices) the value falls back to 2.
    void Set_qCom(int Value) { F_qCom = (Value >= 0 && Value <= 4) ? Value : 2; }
    void Set_vUnCom(int Value) { F_vUnCom = (Value >= 0 && Value <= 10) ? Value : 2; }
    QString _Mask_qCom = QStringLiteral(",0.00");
    QString _Mask_vUnCom = QStringLiteral(",0.00");
    QString Name() const { return QStringLiteral("CasasDecimais"); }

private:
    int F_qCom = 2;
    int F_vUnCom = 2;
};

class TVorqNFeDANFEClass : public IDANFENFe {
public:
    TVorqNFeDANFEClass();
    ~TVorqNFeDANFEClass() override;
    TVorqNFeDANFEClass(const TVorqNFeDANFEClass&) = delete;
    TVorqNFeDANFEClass& operator=(const TVorqNFeDANFEClass&) = delete;

    virtual QString ClassName() const { return QStringLiteral("TVorqNFeDANFEClass"); }

    // ---- link with the NF-e component -----------------------------------------------
    TVorqNFe* VorqNFe() const { return FVorqNFe; }
    // Any component may be offered; one that is not an NF-e component is refused and the old
    // link stays.
    void SetVorqNFeComponente(TVorqDFe* Value);
    void SetVorqNFe(TVorqNFe* Value) override;

    // ---- options -------------------------------------------------------------------
    QString Logo, Sistema, Usuario, Impressora;
    bool MostrarPreview = true;
    bool MostrarStatus = true;
    TdcTipoImpressao TipoDANFE() const override { return FTipoDANFE; }
    virtual void SetTipoDANFE(TdcTipoImpressao Value) { FTipoDANFE = Value; }
    int NumCopias = 1;
    QString Fax, Site, Email;
    bool ImprimeNomeFantasia = false;
    bool ImprimirDescPorc = false;
    bool ImprimirTotalLiquido = true;
    QString ProtocoloNFe;
    // The registration of a note's EPEC as the host keeps it ("number date time"; empty when none
    // is registered). When set, a note in EPEC contingency not yet authorised prints with what it
    // answers, and never with ProtocoloNFe: its DANFE names only a registration that was kept.
    std::function<QString(const TNFe&)> RegistroEPEC;
    double MargemInferior = 0.8, MargemSuperior = 0.8, MargemEsquerda = 0.6, MargemDireita = 0.51;
    TCasasDecimais& CasasDecimais() { return FCasasDecimais; }
    const TCasasDecimais& CasasDecimais() const { return FCasasDecimais; }
    bool ExibirResumoCanhoto = false;
    QString ExibirResumoCanhoto_Texto;
    bool FormularioContinuo = false;
    bool ExpandirLogoMarca = false;
    int TamanhoFonte_DemaisCampos = 8;
    int ProdutosPorPagina = 0;
    bool ImprimirDetalhamentoEspecifico = true;
    bool NFeCancelada = false;
    bool ImprimirItens = true;
    double vTroco = 0;
    bool ViaConsumidor = true;
    int TamanhoLogoHeight = 0, TamanhoLogoWidth = 0, RecuoEndereco = 0, RecuoEmpresa = 0;
    bool LogoemCima = false;
    int TamanhoFonteEndereco = 0, RecuoLogo = 0;
    bool TributosSeparadamente = false;
    double vTribFed = 0, vTribEst = 0, vTribMun = 0;
    QString FonteTributos, ChaveTributos;
    TPosRecibo PosCanhoto = prCabecalho;
    bool ImprimeEmUmaLinha = true;
    bool ImprimeDescAcrescItem = true;
    bool UsaCodigoEanImpressao = false;

    // ---- PDF folder ------------------------------------------------------------------
    // Read: the archive folder of the first loaded note when a component with notes is linked,
    // else the stored folder with a trailing separator.
    QString PathPDF() const override;
    void SetPathPDF(const QString& Value);
    QString PathPDFArmazenado() const { return FPathPDF; }

    // ---- formatting routines ---------------------------------------------------------
    QString FormatQuantidade(double dValor, bool dForcarDecimais = true) const;
    QString FormatValorUnitario(double dValor) const;
    QString ManterCodigo(const QString& scEAN, const QString& scProd) const;
    QString ManterNomeImpresso(const QString& sXNome, const QString& sXFant) const;
    QString ManterQuantidades(double dQCom, double dQTrib) const;
    QString ManterUnidades(const QString& sUCom, const QString& sUTrib) const;
    QString ManterValoresUnitarios(double dVCom, double dVTrib) const;
    static QString ManterDocreferenciados(const TNFe& aNFE, bool bImprimirDadosDocReferenciados,
                                          const QString& sQuebraLinha);

    // ---- print operations (raise here) -------------------------------------------------
    void ImprimirDANFE(TNFe* NFe) override;
    void ImprimirDANFECancelado(TNFe* NFe) override;
    void ImprimirDANFEResumido(TNFe* NFe) override;
    void ImprimirDANFEPDF(TNFe* NFe) override;
    void ImprimirDANFEResumidoPDF(TNFe* NFe) override;
    virtual void ImprimirEVENTO(TNFe* NFe);
    virtual void ImprimirEVENTOPDF(TNFe* NFe);
    virtual void ImprimirINUTILIZACAO(TNFe* NFe);
    virtual void ImprimirINUTILIZACAOPDF(TNFe* NFe);

protected:
    [[noreturn]] void NaoImplementado(const QString& Operacao) const;
    TdcTipoImpressao FTipoDANFE = tiSemGeracao;

private:
    TVorqNFe* FVorqNFe = nullptr;
    QString FPathPDF;
    TCasasDecimais FCasasDecimais;
};

} // namespace vorq

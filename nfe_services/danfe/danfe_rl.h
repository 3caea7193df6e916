#pragma once
// TfrlDANFeRL: the base of the DANFE layouts without its drawing. It keeps the copies of the
// printer's options that a layout reads, the per-layout limits of the additional data, and the
// text routines the layouts use to build and wrap the additional-data and item texts.
#include "fiscal_toolkit/layout/conversao.h"

#include <QString>
#include <QStringList>
#include <set>

class TNFe;

namespace vorq {

enum TNomeFonte { nfTimesNewRoman, nfCourierNew, nfArial };

enum TDetVeiculo {
    dv_tpOp, dv_chassi, dv_cCor, dv_xCor, dv_pot, dv_cilin, dv_pesoL, dv_pesoB, dv_nSerie, dv_tpComb,
    dv_nMotor, dv_CMT, dv_dist, dv_anoMod, dv_anoFab, dv_tpPint, dv_tpVeic, dv_espVeic, dv_VIN,
    dv_condVeic, dv_cMod, dv_cCorDENATRAN, dv_lota, dv_tpRest
};
enum TDetMedicamento { dm_nLote, dm_qLote, dm_dFab, dm_dVal, dm_vPMC };
enum TDetArmamento { da_tpArma, da_nSerie, da_nCano, da_descr };
enum TDetCombustivel { dc_cProdANP, dc_CODIF, dc_qTemp, dc_UFCons, dc_CIDE, dc_qBCProd, dc_vAliqProd, dc_vCIDE };

using TDetVeiculos = std::set<TDetVeiculo>;
using TDetMedicamentos = std::set<TDetMedicamento>;
using TDetArmamentos = std::set<TDetArmamento>;
using TDetCombustiveis = std::set<TDetCombustivel>;

// Font options of the printer.
struct TFonte {
    TNomeFonte Nome = nfTimesNewRoman;
    bool Negrito = false;
    int TamanhoFonte_RazaoSocial = 8;
    QString Name() const { return QStringLiteral("Fonte"); }
};

class TfrlDANFeRL {
public:
    virtual ~TfrlDANFeRL() = default;

    // ---- the note and the option copies ------------------------------------------------
    const TNFe* FNFe = nullptr;
    QString FLogo, FMarcaDagua;
    int FLarguraCodProd = 54;
    QString FEmail;
    bool FResumoCanhoto = false;
    QString FFax;
    int FNumCopias = 1;
    QString FSistema, FSite, FUsuario;
    TPosRecibo FPosCanhoto = prCabecalho;
    bool FFormularioContinuo = false, FExpandirLogoMarca = false, FMostrarPreview = true, FMostrarStatus = true;
    TNomeFonte FNomeFonte = nfTimesNewRoman;
    bool FNegrito = false;
    double FMargemSuperior = 0.7, FMargemInferior = 0.7, FMargemEsquerda = 0.7, FMargemDireita = 0.7;
    int FCasasDecimaisqCom = 4, FCasasDecimaisvUnCom = 4;
    int FProdutosPorPagina = 0;
    QString FImpressora;
    int FTamanhoFonte_RazaoSocial = 8;
    bool FExibirEAN = false;
    QString FProtocoloNFe, FResumoCanhoto_Texto;
    bool FNFeCancelada = false, FImprimirDetalhamentoEspecifico = true;
    int iLimiteLinhas = 10, iLinhasUtilizadas = 0, iLimiteCaracteresLinha = 81, iLimiteCaracteresContinuacao = 129;
    int iQuantItens = 0, iItemAtual = 0;
    QString sRetirada, sEntrega;
    bool FImprimirDescPorc = false, fImprimeNomeFantasia = false, fImprimirTotalLiquido = true;
    TDetVeiculos FDetVeiculos;
    TDetMedicamentos FDetMedicamentos;
    TDetArmamentos FDetArmamentos;
    TDetCombustiveis FDetCombustiveis;
    bool fQuebraLinhaEmDetalhamentoEspecifico = true;
    TDetFormato fFormato = tdetInteger;
    QString fMask_qCom, fMask_vUnCom;
    bool fExibeCampoFatura = false;
    int FTamanhoLogoHeigth = 0, FTamanhoLogoWidth = 0, FRecuoEndereco = 0, FRecuoEmpresa = 0;
    bool FLogoemCima = false;
    int FTamanhoFonteEndereco = 0, FRecuoLogo = 0;
    bool fMostraDadosISSQN = false;
    int fAltLinhaComun = 30, fEspacoEntreProdutos = 7;
    bool fAlternaCoresProdutos = false;
    unsigned fCorDestaqueProdutos = 0xFFFFFF;
    int vAuxDiferencaPDF = 0;
    bool FImprimirDadosDocReferenciados = true;
    // Read from the owning component by the layouts (not an argument of the print job).
    bool ExibirBandInforAdicProduto = false;

    // ---- per-layout setup and text routines -------------------------------------------
    // Portrait: 10 lines of 81 characters, continuation at 129; landscape: 12, 142, 204.
    void ConfigurarLayout(TdcTipoImpressao Tipo);
    // Position (from 1) of the last Busca in Text; 0 when absent.
    static int BuscaDireita(const QString& Busca, const QString& Text);
    // Wraps sTexto into lines: every ";" ends a line, a line breaks after the last blank that
    // fits, and no line starts with a blank. The whole text always lands in the lines.
    void InsereLinhas(const QString& sTexto, int iLimCaracteres, QStringList& rMemo) const;
    QString QuebraLinha() const;
    double ManterDesPro(double dvDesc, double dvProd) const;
    static QString TrataDocumento(const QString& sCNPJCPF);
    // A note in EPEC contingency (tpEmis 4) not yet authorised prints as an EPEC DANFE only with the
    // registration number of its EPEC (FProtocoloNFe): without it the page would claim a
    // declaration the authority never registered. Raises EVorqNFeException saying so.
    void ConferirRegistroEPEC() const;
    QString ManterInfAdFisco() const;
    QString ManterInfCompl() const;
    QString ManterInfContr() const;
    QString ManterObsFisco() const;
    QString ManterProcreferenciado() const;

    // ---- item description and specific details ----------------------------------------
    struct TInfAdicionalItem {
        QString Texto;
        bool Visivel = false;
    };
    QString DescricaoItem(int i) const;
    QString InformacaoInlineItem(int i) const;
    TInfAdicionalItem LinhaInformacaoItem(int i) const;
    QString DetalhesVeiculo(int i) const;
    QString DetalhesMedicamentos(int i) const;
    QString DetalhesArmamentos(int i) const;
    QString DetalhesCombustivel(int i) const;
};

} // namespace vorq

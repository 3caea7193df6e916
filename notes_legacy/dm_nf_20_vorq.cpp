/*
 * Sets up the one NF-e component set of the older notes: the constructor fixes its settings and
 * links DANFE_20 and Mail_20 to VorqNFe_20, and the accessor builds it on first use.
 */
#include "notes_legacy/dm_nf_20_vorq.h"

#include "nfe_services/configuracoes_nfe.h"

#include <memory>

using namespace vorq;

TDM_NF_20_VORQ::TDM_NF_20_VORQ(QObject* parent) : QObject(parent)
{
    TConfiguracoesNFe& c = VorqNFe_20.ConfiguracoesNFe();
    // The CAPICOM library over its SOAP transport.
    c.Geral().SetSSLLib(libCapicomSoap);
    c.Geral().SetFormatoAlerta(QStringLiteral("TAG:%TAGNIVEL% ID:%ID%/%TAG%(%DESCRICAO%) - %MSG%."));
    c.Geral().IncluirQRCodeXMLNFCe = false;
    c.WebServices().SetUF(QStringLiteral("SP"));
    c.WebServices().AguardarConsultaRet = 0;
    c.WebServices().QuebradeLinha = QStringLiteral("|");

    DANFE_20.SetTipoDANFE(tiRetrato);
    DANFE_20.MostrarPreview = true;
    DANFE_20.Sistema = QStringLiteral("Zelmora - Sistema de Gestão Empresarial");
    DANFE_20.SetVorqNFe(&VorqNFe_20);
    VorqNFe_20.MAIL = &Mail_20;
}

TDM_NF_20_VORQ::~TDM_NF_20_VORQ()
{
    // Mail_20 and DANFE_20 are declared after VorqNFe_20, so they are destroyed before it; the
    // links are cut while all three still exist.
    VorqNFe_20.MAIL = nullptr;
    DANFE_20.SetVorqNFe(nullptr);
}

TDM_NF_20_VORQ& DM_NF_20_VORQ()
{
    static std::unique_ptr<TDM_NF_20_VORQ> dm;
    if (!dm)
        dm = std::make_unique<TDM_NF_20_VORQ>();
    return *dm;
}

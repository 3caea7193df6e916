#include "nfe_services/configuracoes_nfe.h"

#include "fiscal_toolkit/util/vorq_util.h"
#include "fiscal_toolkit/webservice/vorq_dfe.h"
#include "fiscal_toolkit/xml/vorq_dfe_exception.h"
#include "platform/sys/arquivo_em_gravacao.h"


namespace vorq {

// ---- TGeralConfNFe ------------------------------------------------------------------

TGeralConfNFe::TGeralConfNFe(TConfiguracoes& AConfiguracoes) : TGeralConf(AConfiguracoes) {}

void TGeralConfNFe::SetModeloDF(TdcModeloDF v)
{
    FModeloDF = v;
    FModeloDFCodigo = ModeloDFParaStr(v).toInt();
}

void TGeralConfNFe::SetIdCSC(const QString& v)
{
    if (v == FIdCSC)
        return;
    bool ok = false;
    const qint64 n = v.trimmed().toLongLong(&ok);
    // A longer number keeps its first six digits.
    FIdCSC = VorqUtil::InteiroComZeros(ok && n >= 0 ? n : 0, 6);
}

void TGeralConfNFe::SetCSC(const QString& v)
{
    if (v == FCSC)
        return;
    FCSC = v.trimmed();
}

void TGeralConfNFe::Assign(const TGeralConf& DeGeralConf)
{
    TGeralConf::Assign(DeGeralConf);
    const auto* o = dynamic_cast<const TGeralConfNFe*>(&DeGeralConf);
    if (!o)
        return;
    SetModeloDF(o->ModeloDF());
    SetVersaoDF(o->VersaoDF());
    SetIdCSC(o->IdCSC());
    SetCSC(o->CSC());
    IncluirQRCodeXMLNFCe = o->IncluirQRCodeXMLNFCe;
}

// ---- TArquivosConfNFe ---------------------------------------------------------------

TArquivosConfNFe::TArquivosConfNFe(TConfiguracoes& AConfiguracoes) : TArquivosConf(AConfiguracoes) {}

void TArquivosConfNFe::Assign(const TArquivosConf& DeArquivosConf)
{
    TArquivosConf::Assign(DeArquivosConf);
    const auto* o = dynamic_cast<const TArquivosConfNFe*>(&DeArquivosConf);
    if (!o)
        return;
    EmissaoPathNFe = o->EmissaoPathNFe;
    SalvarEvento = o->SalvarEvento;
    SalvarApenasNFeProcessadas = o->SalvarApenasNFeProcessadas;
    PathNFe = o->PathNFe;
    PathInu = o->PathInu;
    PathEvento = o->PathEvento;
    DownloadNFe.Assign(o->DownloadNFe);
}

QString TArquivosConfNFe::GetPathNFe(const QDateTime& Data, const QString& CNPJ, int Modelo)
{
    QString nome;
    if (Modelo == 0)
        nome = FConfiguracoes.Owner().GetNomeModeloDFe();
    else if (Modelo == 55)
        nome = QStringLiteral("NFe");
    else if (Modelo == 65)
        nome = QStringLiteral("NFCe");
    return GetPath(PathNFe, nome, CNPJ, Data, nome);
}

QString TArquivosConfNFe::GetPathEvento(TdcTpEvento tipoEvento, const QString& CNPJ, const QDateTime& Data)
{
    QString dir = GetPath(PathEvento, QStringLiteral("Evento"), CNPJ, Data, QString());
    if (AdicionarLiteral) {
        dir = VorqUtil::IncluirBarraFinal(dir) + TpEventoParaNome(tipoEvento);
        if (!zel::sys::criarPastaPrivada(dir))
            throw EVorqDFeException(QStringLiteral("Não foi possível criar a pasta: ") + dir);
    }
    return dir;
}

QString TArquivosConfNFe::GetPathInu(const QString& CNPJ)
{
    return GetPath(PathInu, QStringLiteral("Inu"), CNPJ, QDateTime(), QString());
}

QString TArquivosConfNFe::GetPathDownload(const QString& xNome, const QString& CNPJ, const QDateTime& Data)
{
    if (DownloadNFe.PathDownload.isEmpty())
        DownloadNFe.PathDownload = PathSalvar();
    QString base = DownloadNFe.PathDownload;
    // Only letters and digits of the issuer's name reach the folder name.
    const QString nome = VorqUtil::SomenteAlfanumericos(xNome);
    if (DownloadNFe.SepararPorNome && !nome.isEmpty())
        base = VorqUtil::IncluirBarraFinal(base) + nome;
    return GetPath(base, QStringLiteral("Down"), CNPJ, Data, QString());
}

// ---- TConfiguracoesNFe --------------------------------------------------------------

TConfiguracoesNFe::TConfiguracoesNFe(TVorqDFe* AOwner) : TConfiguracoes(AOwner) {}

std::unique_ptr<TGeralConf> TConfiguracoesNFe::CriarGeral() { return std::make_unique<TGeralConfNFe>(*this); }

std::unique_ptr<TWebServicesConf> TConfiguracoesNFe::CriarWebServices()
{
    auto ws = TConfiguracoes::CriarWebServices();
    ws->ResourceName = QStringLiteral("VorqNFeServicos");
    return ws;
}

std::unique_ptr<TArquivosConf> TConfiguracoesNFe::CriarArquivos() { return std::make_unique<TArquivosConfNFe>(*this); }

void TConfiguracoesNFe::Assign(const TConfiguracoes& DeConfiguracoes)
{
    Geral().Assign(DeConfiguracoes.Geral());
    WebServices().Assign(DeConfiguracoes.WebServices());
    Certificados().Assign(DeConfiguracoes.Certificados());
    Arquivos().Assign(DeConfiguracoes.Arquivos());
}

} // namespace vorq

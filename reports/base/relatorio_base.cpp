#include "reports/base/relatorio_base.h"

#include "platform/db/connection.h"
#include "reports/base/dm_relatorio.h"

#include <QDateTime>
#include <QFileInfo>
#include <QSqlRecord>

namespace relatorios {

namespace rp = zel::report;

namespace {

// Font sizes are given in screen pixels (96 per inch), as the layouts are; as points here.
rp::Fonte arial(double pixels, bool negrito = false)
{
    rp::Fonte f;
    f.nome = QStringLiteral("Arial");
    f.pontos = pixels * 72.0 / 96.0;
    f.negrito = negrito;
    return f;
}

const double kAlturaCabecalho = 42;

} // namespace

TfrmRelatorioBase::TfrmRelatorioBase(rp::Orientacao orientacao)
{
    if (orientacao == rp::Orientacao::Paisagem) {
        Relatorio.pagina.largura = 297;
        Relatorio.pagina.altura = 210;
        Relatorio.pagina.orientacao = rp::Orientacao::Paisagem;
    }
    const double L = Largura();
    const double A = Relatorio.pagina.altura - Relatorio.pagina.margemSuperior - Relatorio.pagina.margemInferior;

    // The page's frame, behind everything.
    rp::Camada& moldura = Relatorio.fundo(Relatorio.pagina.margemEsquerda, Relatorio.pagina.margemSuperior, L, A);
    moldura.retangulo(0, 0, L, A, rp::Caneta{0.3});

    bndTitulo = &Relatorio.cabecalhoPagina(kAlturaCabecalho);
    bndTitulo->nome = QStringLiteral("bndTitulo");
    const double wLogo = rp::px(139), hLogo = rp::px(96);
    Imagem = &bndTitulo->imagem(1, 1, wLogo, hLogo, QImage(), rp::EscalaImagem::Esticar);
    Imagem->nome = QStringLiteral("Imagem");
    const double wPagina = 24;
    lbDadosEmpresa = &bndTitulo->memo(wLogo + 3, 2, L - wLogo - wPagina - 6, hLogo - 2,
                                      QStringLiteral("LINHA 1\nLINHA 2\nLINHA 3\nLINHA 4"), arial(15), true);
    lbDadosEmpresa->nome = QStringLiteral("lbDadosEmpresa");
    lbDadosEmpresa->alinhamento = rp::Alinhamento::Centro;
    RLSystemInfo2 = &bndTitulo->sistema(L - wPagina - 1, 1, wPagina, 5, QStringLiteral("{pagina}/{paginas}"),
                                        arial(11, true), rp::Alinhamento::Direita);
    RLSystemInfo2->nome = QStringLiteral("RLSystemInfo2");
    const double yLinha = hLogo + 2;
    RLDraw17 = &bndTitulo->linha(0, yLinha, L, yLinha, rp::Caneta{0.3});
    RLDraw17->nome = QStringLiteral("RLDraw17");
    lbTitulo = &bndTitulo->rotulo(2, yLinha + 1.5, L - 4, 6, QStringLiteral("Título do Relatório"), arial(13, true));
    lbTitulo->nome = QStringLiteral("lbTitulo");
    lbFiltro = &bndTitulo->rotulo(2, yLinha + 8, L - 4, 5, QString(), arial(11));
    lbFiltro->nome = QStringLiteral("lbFiltro");

    RLBand1 = &Relatorio.rodapePagina(7);
    RLBand1->nome = QStringLiteral("RLBand1");
    RLBand1->linha(0, 0, L, 0, rp::Caneta{0.3});
    RLSystemInfo1 = &RLBand1->campo(L * 0.4, 1.5, L * 0.6 - 2, 5, [] {
        return QStringLiteral("Data/Hora: ") +
               QDateTime::currentDateTime().toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"));
    }, arial(11, true), rp::Alinhamento::Direita);
    RLSystemInfo1->nome = QStringLiteral("RLSystemInfo1");

    // FormCreate: without the company data the report is not created at all.
    CarregarDadosEmpresa();
}

TfrmRelatorioBase::~TfrmRelatorioBase() = default;

double TfrmRelatorioBase::Largura() const
{
    return Relatorio.pagina.largura - Relatorio.pagina.margemEsquerda - Relatorio.pagina.margemDireita;
}

TfrmRelatorioBase::Cabecalho TfrmRelatorioBase::MontarCabecalho(const QVariantMap& e)
{
    auto t = [&](const char* c) { return e.value(QLatin1String(c)).toString(); };
    Cabecalho c;
    c.nome = t("EMP_NOME");
    c.logradouroNumeroBairro = t("EMP_LOGRADOURO") + QStringLiteral(", ") + t("EMP_NUMERO") + QStringLiteral(" - ") +
                               t("EMP_BAIRRO");
    c.cidadeEstadoCep = t("EMP_CIDADE") + QStringLiteral("/") + t("EMP_UF") + QStringLiteral(" - CEP: ") + t("EMP_CEP");
    c.telefone = QStringLiteral("Telefone: ") + t("EMP_TELEFONE_1");
    return c;
}

void TfrmRelatorioBase::CarregarDadosEmpresa()
{
    try {
        zel::db::Query q(QStringLiteral("SELECT * FROM V_EMPRESA"));
        q.exec();
        QVariantMap empresa;
        const bool temLinha = q.next();
        if (temLinha) {
            const QSqlRecord r = q.record();
            for (int i = 0; i < r.count(); ++i)
                empresa.insert(r.fieldName(i), q.value(i));
        }
        // A company without a logo prints without one; a logo path that names no readable picture
        // stops the report, as the header could not be what the company set.
        const QString logo = empresa.value(QStringLiteral("caminho_logo")).toString().trimmed();
        QImage imagem;
        if (!logo.isEmpty()) {
            const QFileInfo arquivo(logo);
            if (!arquivo.exists() || !arquivo.isFile())
                throw rp::ErroRelatorio(QStringLiteral("O arquivo \"%1\" não foi encontrado.").arg(logo));
            if (!arquivo.isReadable())
                throw rp::ErroRelatorio(QStringLiteral("O arquivo \"%1\" não pode ser lido.").arg(logo));
            imagem = rp::imagemDeArquivo(logo);
        }
        Imagem->imagem = imagem;

        FCabecalho_Nome.clear();
        FCabecalho_Logradouro_Numero_Bairro.clear();
        FCabecalho_Cidade_Estado_Cep.clear();
        FCabecalho_Telefone.clear();
        if (temLinha) {
            const Cabecalho c = MontarCabecalho(empresa);
            FCabecalho_Nome = c.nome;
            FCabecalho_Logradouro_Numero_Bairro = c.logradouroNumeroBairro;
            FCabecalho_Cidade_Estado_Cep = c.cidadeEstadoCep;
            FCabecalho_Telefone = c.telefone;
        }
        lbDadosEmpresa->texto = QStringList{FCabecalho_Nome, FCabecalho_Logradouro_Numero_Bairro,
                                            FCabecalho_Cidade_Estado_Cep, FCabecalho_Telefone}
                                    .join(QLatin1Char('\n'));
        zel::db::DataSet& cds = *DMRelatorio().cdsEmpresa;
        cds.close();
        cds.open();
    } catch (const std::exception& e) {
        throw rp::ErroRelatorio(QStringLiteral("Não foi possível carregar os dados da empresa. Motivo: ") +
                                QString::fromUtf8(e.what()));
    }
}

rp::Documento TfrmRelatorioBase::Documento() { return rp::renderiza(Relatorio); }

void TfrmRelatorioBase::SalvarPdf(const QString& arquivo) { rp::salvaPdf(Documento(), arquivo); }

void TfrmRelatorioBase::SalvarPlanilha(const QString& arquivo) { rp::salvaXlsx(Documento(), arquivo); }

void TfrmRelatorioBase::Salvar(const QString& arquivo)
{
    const QString ext = QFileInfo(arquivo).suffix().toLower();
    if (ext == QLatin1String("pdf"))
        SalvarPdf(arquivo);
    else if (ext == QLatin1String("xlsx"))
        SalvarPlanilha(arquivo);
    else
        throw rp::ErroRelatorio(QStringLiteral("Formato de arquivo não suportado: %1").arg(arquivo));
}

std::function<void(const rp::Documento&, QWidget*)>& TfrmRelatorioBase::SaidaVisualizacao()
{
    static std::function<void(const rp::Documento&, QWidget*)> f;
    return f;
}

void TfrmRelatorioBase::Visualizar(QWidget* pai)
{
    if (!SaidaVisualizacao())
        throw rp::ErroRelatorio(QStringLiteral("Visualização de relatórios não disponível."));
    SaidaVisualizacao()(Documento(), pai);
}

} // namespace relatorios
